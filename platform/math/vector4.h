// A 4D vector of floats (`Vector4`): shader parameters, tangents and stored four-component values.
#pragma once

#include <cmath>
#include <string>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // Serves as a length limit in normalized() and, squared, as the limit in ==, where 1e-5 becomes
  // 1e-10 on the squared difference.
  static constexpr float kEpsilon = 0.00001f;

  // Declared here and defined below the struct, where the type is complete and can be a constexpr
  // value.
  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  constexpr Vector4() = default;
  // Components not passed keep their default of 0, w included.
  constexpr Vector4(float x, float y) : x(x), y(y) {}
  constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // Explicit, so a 2D vector does not silently gain a zero z and w.
  constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  // Discards z and w without dividing by w, hence the explicit cast.
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  // 0 to 3 are x, y, z, w; any other index raises ArgumentError.
  float& operator[](int index);
  float operator[](int index) const;

  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // w counts towards the length just like the other three: (1, 1, 1, 1) has length 2.
  float magnitude() const { return std::sqrt(Dot(*this, *this)); }
  // Saves the square root when lengths are only compared.
  float sqrMagnitude() const { return Dot(*this, *this); }
  // Unit vector in the same direction, or zero when the length is not above kEpsilon.
  Vector4 normalized() const;
  // Goes through normalized(), so a vector no longer than kEpsilon becomes zero.
  void Normalize() { *this = normalized(); }

  // "(1.00, 2.00, 3.00, 4.00)".
  std::string ToString() const;
  std::string ToString(int decimals) const;

  // The base for the magnitudes, Project and ==, so a change here reaches all of them.
  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
  // Clamps t to 0..1, so the result stays between a and b; use LerpUnclamped to go beyond.
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Extrapolates outside 0..1: from 0 to 10, t 1.5 gives 15 and t -1 gives -10.
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  // Moves along the straight line by at most a non-negative maxDistanceDelta and lands on target
  // once it is within reach.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // b may have any length except zero, since its squared length is the divisor. For a (2, 3, 0, 0)
  // and b (0, 2, 0, 0) the factor is 6 / 4 = 1.5, giving (0, 3, 0, 0).
  static Vector4 Project(const Vector4& a, const Vector4& b) { return b * (Dot(a, b) / Dot(b, b)); }
  // Picks per component, so the result may equal neither input.
  static Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }

  friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  friend constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  // Divides each component as floats, so d must not be zero if a finite result is needed.
  friend constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
  }
  // Approximate: the squared length of the difference is below kEpsilon squared.
  friend bool operator==(const Vector4& a, const Vector4& b) {
    // Differences add up over the axes: 8e-6 on one axis passes with 6.4e-11, but on two axes the
    // sum 1.28e-10 exceeds the limit.
    Vector4 d = a - b;
    return Dot(d, d) < kEpsilon * kEpsilon;
  }
  // Defined through ==, so both share one tolerance.
  friend bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

// Inline definitions let each source file include this header without duplicate symbols.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
// Useful as the start value of a running Min, since finite components replace it; negativeInfinity
// does the same for Max.
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace Engine
