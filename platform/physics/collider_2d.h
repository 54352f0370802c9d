// 2D colliders of the headless physics: simple shapes on the x/y plane that the overlap
// and ray queries of Physics2D test. The shape follows the transform's position and lossy scale;
// rotation is ignored (boxes stay axis-aligned).
#pragma once

#include "platform/engine/component.h"
#include "platform/math/vector2.h"

namespace Engine {

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;

  // The shape's centre in world x/y.
  Vector2 WorldCenter() const;
  virtual bool OverlapPoint(const Vector2& point) const = 0;
  virtual bool OverlapsCircle(const Vector2& center, float radius) const = 0;
  // Distance along the ray (unit direction) to where it enters the shape: 0 when the origin
  // lies inside, a negative value when the ray misses.
  virtual float RayEntry(const Vector2& origin, const Vector2& unitDirection) const = 0;

 protected:
  Collider2D() = default;
};

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  float radius = 0.5f;

  // radius times the larger of |scale.x| and |scale.y|.
  float WorldRadius() const;
  bool OverlapPoint(const Vector2& point) const override;
  bool OverlapsCircle(const Vector2& center, float radius) const override;
  float RayEntry(const Vector2& origin, const Vector2& unitDirection) const override;
};

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  Vector2 size{1.0f, 1.0f};

  Vector2 WorldHalfSize() const;
  bool OverlapPoint(const Vector2& point) const override;
  bool OverlapsCircle(const Vector2& center, float radius) const override;
  float RayEntry(const Vector2& origin, const Vector2& unitDirection) const override;
};

}  // namespace Engine
