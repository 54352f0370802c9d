// Vector3Extension: value arithmetic on 3D vectors for the host and scripts (component copies,
// offsets and scales of one or two axes, snapping, signed angles, rotations, clamps, arcs on
// the ground plane, random points in spheres, the nearest 3D collider). Angles in degrees.
#pragma once

#include <span>

#include "platform/math/bounds.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

class Vector3Extension {
 public:
  using Vector2 = Engine::Vector2;
  using Vector3 = Engine::Vector3;

  static Vector2 ToV2(const Vector3& v) { return {v.x, v.y}; }
  static Vector2 XZV2(const Vector3& v) { return {v.x, v.z}; }
  static Vector3 NewX(const Vector3& v, float x) { return {x, v.y, v.z}; }
  static Vector3 NewY(const Vector3& v, float y) { return {v.x, y, v.z}; }
  static Vector3 NewZ(const Vector3& v, float z) { return {v.x, v.y, z}; }
  static Vector3 NewXY(const Vector3& v, float x, float y) { return {x, y, v.z}; }
  static Vector3 NewXZ(const Vector3& v, float x, float z) { return {x, v.y, z}; }
  static Vector3 NewYZ(const Vector3& v, float y, float z) { return {v.x, y, z}; }
  static Vector3 OffsetX(const Vector3& v, float x) { return {v.x + x, v.y, v.z}; }
  static Vector3 OffsetY(const Vector3& v, float y) { return {v.x, v.y + y, v.z}; }
  static Vector3 OffsetZ(const Vector3& v, float z) { return {v.x, v.y, v.z + z}; }
  static Vector3 OffsetXY(const Vector3& v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
  static Vector3 OffsetXZ(const Vector3& v, float x, float z) { return {v.x + x, v.y, v.z + z}; }
  static Vector3 OffsetYZ(const Vector3& v, float y, float z) { return {v.x, v.y + y, v.z + z}; }
  static Vector3 ScaleX(const Vector3& v, float x) { return {v.x * x, v.y, v.z}; }
  static Vector3 ScaleY(const Vector3& v, float y) { return {v.x, v.y * y, v.z}; }
  static Vector3 ScaleZ(const Vector3& v, float z) { return {v.x, v.y, v.z * z}; }
  static Vector3 ScaleXY(const Vector3& v, float x, float y) { return {v.x * x, v.y * y, v.z}; }
  static Vector3 ScaleXZ(const Vector3& v, float x, float z) { return {v.x * x, v.y, v.z * z}; }
  static Vector3 ScaleYZ(const Vector3& v, float y, float z) { return {v.x, v.y * y, v.z * z}; }
  static Vector3 GetScaled(const Vector3& v, const Vector3& u) { return Vector3::Scale(v, u); }
  static Vector3 Multiple(const Vector3& v, const Vector3& u) { return Vector3::Scale(v, u); }
  static Vector3 Divide(const Vector3& v, const Vector3& u) { return {v.x / u.x, v.y / u.y, v.z / u.z}; }
  static bool IsUniformScale(const Vector3& v);
  // time clamped to [0, 1].
  static Vector3 Lerp(const Vector3& source, const Vector3& target, float time);
  static Vector3 SnapBy(const Vector3& v, const Vector3& step);
  // Angle of the ground projection from +x, positive towards +z.
  static float AngleOnXZ(const Vector3& v);
  // Unsigned angle signed by dot(axis, cross(from, to)); a dot of exactly 0 counts as positive.
  static float AngleTo(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 RotateBy(const Vector3& v, float angle, const Vector3& axis);
  static Vector3 Clamp(const Vector3& v, const Engine::Bounds& bounds);
  // Written out per component, so min above max gives min.
  static Vector3 Clamp(const Vector3& v, const Vector3& min, const Vector3& max);
  static Vector3 RandomPositionOnSphere(const Vector3& center, float radius);
  // The direction is drawn first, then the radius.
  static Vector3 RandomPositionInSphere(const Vector3& center, float maxRadius, float minRadius = 0.0f);
  // On the ground plane through center (y kept).
  static Vector3 PositionOnArcXZ(const Vector3& center, float radius, float angle);
  static Vector3 RandomPositionOnArcXZ(const Vector3& center, float radius, float startAngle = 0.0f,
                                       float endAngle = 360.0f);
  static Vector3 RandomPositionInSectorXZ(const Vector3& center, float maxRadius, float minRadius = 0.0f,
                                          float startAngle = 0.0f, float endAngle = 360.0f);
  // Transform of the nearest collider overlapping the sphere (earliest of equals), or null.
  static Engine::Transform* GetNearest(const Vector3& center, float radius, int layerMask);
  static Engine::Transform* GetNearestNonAlloc(const Vector3& center, float radius,
                                               std::span<Engine::Collider*> colliders, int layerMask);
};
