// A rotation as a unit quaternion (`Quaternion`, x y z w) in the engine's left-handed world.
// Euler angles are degrees applied in the engine's order: about z, then x, then y
// (q = qy * qx * qz). Used by transforms, physics, navigation and tree tasks.
#pragma once

#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace Engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // Two rotations are equal when their dot product exceeds 1 - kEpsilon.
  static constexpr float kEpsilon = 0.000001f;

  static const Quaternion identity;

  // All components zero, as the engine's default value (not a rotation).
  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  // 0 to 3 are x, y, z, w; any other index raises ArgumentError.
  float& operator[](int index);
  float operator[](int index) const;

  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // Euler angles in degrees, each normalised into [0, 360).
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
  // Unit length; identity when the length is (almost) zero.
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  // Angle in degrees and unit axis; a rotation of 0 gives the x axis.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  // "(0.00000, 0.00000, 0.00000, 1.00000)"; the decimals variant writes that many digits.
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Rotation of angle degrees about axis (normalised here); a zero axis gives identity.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Rotation whose forward (+z) is along forward and whose up is as close to upwards as it can be.
  // A zero forward gives identity; an up parallel to forward turns +z straight onto forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
  // Shortest rotation turning fromDirection onto toDirection; identity when either is zero.
  static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
  static Quaternion Inverse(const Quaternion& rotation) {
    return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
  }
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations (0 to 180).
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
  static Quaternion Normalize(const Quaternion& q);

  friend constexpr Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
  }
  // The point rotated by the rotation.
  friend Vector3 operator*(const Quaternion& rotation, const Vector3& point);
  // Approximate: Dot > 1 - kEpsilon (so q and -q, the same rotation, do not compare equal).
  friend bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - kEpsilon; }
  friend bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace Engine
