// Vector2Extension: value arithmetic on 2D vectors that the host and scripts use everywhere
// (component copies, per-axis products, snapping, signed angles, arcs and sectors, random
// points, the nearest 2D collider and the top-most sprite under a point). Angles in degrees.
#pragma once

#include <span>

#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {
class Collider2D;
class Transform;
}  // namespace Engine

class Vector2Extension {
 public:
  using Vector2 = Engine::Vector2;
  using Vector3 = Engine::Vector3;

  static Vector3 ToV3(const Vector2& v) { return {v.x, v.y, 0.0f}; }
  static Vector3 XZV3(const Vector2& v) { return {v.x, 0.0f, v.y}; }
  static Vector2 NewX(const Vector2& v, float x) { return {x, v.y}; }
  static Vector2 NewY(const Vector2& v, float y) { return {v.x, y}; }
  static Vector2 OffsetX(const Vector2& v, float x) { return {v.x + x, v.y}; }
  static Vector2 OffsetY(const Vector2& v, float y) { return {v.x, v.y + y}; }
  static Vector2 ScaleX(const Vector2& v, float x) { return {v.x * x, v.y}; }
  static Vector2 ScaleY(const Vector2& v, float y) { return {v.x, v.y * y}; }
  static Vector2 GetScaled(const Vector2& v, const Vector2& u) { return {v.x * u.x, v.y * u.y}; }
  static Vector2 Multiple(const Vector2& v, const Vector2& u) { return {v.x * u.x, v.y * u.y}; }
  static Vector2 Divide(const Vector2& v, const Vector2& u) { return {v.x / u.x, v.y / u.y}; }
  static bool IsUniformScale(const Vector2& v);
  // time clamped to [0, 1].
  static Vector2 Lerp(const Vector2& source, const Vector2& target, float time);
  // Per axis: unchanged where the step is about 0, else rounded to a multiple of the step
  // (halves to the even multiple).
  static Vector2 SnapBy(const Vector2& v, const Vector2& step);
  // Signed angle from +x to v.
  static float Angle(const Vector2& v);
  // Counter-clockwise positive; opposite vectors give -180, a zero vector 0.
  static float AngleTo(const Vector2& from, const Vector2& to);
  // Keeps the length, turns the direction by angle.
  static Vector2 RotateBy(const Vector2& v, float angle);
  static Vector2 Clamp(const Vector2& v, const Engine::Rect& rect);
  // Written out per component, so min above max gives min (no undefined clamp).
  static Vector2 Clamp(const Vector2& v, const Vector2& min, const Vector2& max);
  static Vector2 PositionOnArc(const Vector2& center, float radius, float angle);
  static Vector2 RandomPositionOnArc(const Vector2& center, float radius, float startAngle = 0.0f,
                                     float endAngle = 360.0f);
  // The radius is drawn first, then the angle.
  static Vector2 RandomPositionInSector(const Vector2& center, float maxRadius, float minRadius = 0.0f,
                                        float startAngle = 0.0f, float endAngle = 360.0f);
  // Transform of the nearest collider overlapping the circle (earliest of equals), or null.
  static Engine::Transform* GetNearest(const Vector2& center, float radius, int layerMask);
  static Engine::Transform* GetNearestNonAlloc(const Vector2& center, float radius,
                                               std::span<Engine::Collider2D*> colliders, int layerMask);
  // Transform of the collider under the point whose sprite renderer has the highest sorting
  // order (earliest of equals); colliders without a sprite renderer are skipped.
  static Engine::Transform* GetTopMostHitSprite(const Vector2& position, int layerMask);
};
