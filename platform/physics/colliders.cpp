#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"

namespace Engine {

namespace {

Vector2 Planar(const Vector3& v) {
  return {v.x, v.y};
}

// Squared distance from a point to an axis-aligned box.
float SqrDistanceToBox2D(const Vector2& point, const Vector2& center, const Vector2& half) {
  float dx = std::max(std::fabs(point.x - center.x) - half.x, 0.0f);
  float dy = std::max(std::fabs(point.y - center.y) - half.y, 0.0f);
  return dx * dx + dy * dy;
}

}  // namespace

Vector2 Collider2D::WorldCenter() const {
  const Transform* t = transform();
  Vector3 scale = t->lossyScale();
  return Planar(t->position()) + Vector2(offset.x * scale.x, offset.y * scale.y);
}

float CircleCollider2D::WorldRadius() const {
  Vector3 scale = transform()->lossyScale();
  return radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

bool CircleCollider2D::OverlapPoint(const Vector2& point) const {
  float r = WorldRadius();
  return (point - WorldCenter()).sqrMagnitude() <= r * r;
}

bool CircleCollider2D::OverlapsCircle(const Vector2& center, float otherRadius) const {
  float r = WorldRadius() + otherRadius;
  return (center - WorldCenter()).sqrMagnitude() <= r * r;
}

Vector2 BoxCollider2D::WorldHalfSize() const {
  Vector3 scale = transform()->lossyScale();
  return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
}

bool BoxCollider2D::OverlapPoint(const Vector2& point) const {
  return SqrDistanceToBox2D(point, WorldCenter(), WorldHalfSize()) <= 0.0f;
}

bool BoxCollider2D::OverlapsCircle(const Vector2& center, float otherRadius) const {
  return SqrDistanceToBox2D(center, WorldCenter(), WorldHalfSize()) <= otherRadius * otherRadius;
}

Vector3 Collider::WorldCenter() const {
  const Transform* t = transform();
  return t->position() + Vector3::Scale(LocalCenter(), t->lossyScale());
}

float SphereCollider::WorldRadius() const {
  Vector3 s = transform()->lossyScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool SphereCollider::OverlapsSphere(const Vector3& point, float otherRadius) const {
  float r = WorldRadius() + otherRadius;
  return (point - WorldCenter()).sqrMagnitude() <= r * r;
}

Vector3 BoxCollider::WorldHalfSize() const {
  Vector3 s = transform()->lossyScale();
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

bool BoxCollider::OverlapsSphere(const Vector3& point, float otherRadius) const {
  Vector3 c = WorldCenter();
  Vector3 h = WorldHalfSize();
  float dx = std::max(std::fabs(point.x - c.x) - h.x, 0.0f);
  float dy = std::max(std::fabs(point.y - c.y) - h.y, 0.0f);
  float dz = std::max(std::fabs(point.z - c.z) - h.z, 0.0f);
  return dx * dx + dy * dy + dz * dz <= otherRadius * otherRadius;
}

}  // namespace Engine
