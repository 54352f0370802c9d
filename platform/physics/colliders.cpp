/*
 * Answers the geometric questions that physics queries ask of a collider: where it sits in the
 * world, whether it touches a point or ball, and how far along a ray it begins. Each shape reads
 * its transform afresh on every call and caches nothing, so a moved object needs no update step.
 * Ray tests in 2D and 3D share helpers templated on the dimension, which take plain float arrays.
 * 3D colliders also join a shared list on construction and leave it on destruction.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_contacts.h"

namespace Engine {

namespace {

Vector2 Planar(const Vector3& v) {
  return {v.x, v.y};
}

// Squared distance from a point to an axis-aligned box.
float SqrDistanceToBox2D(const Vector2& point, const Vector2& center, const Vector2& half) {
  // Between the two faces the difference is negative and clamps to 0, so a point inside gives
  // exactly 0. With half size 1, a point 3 from the centre is 2 outside.
  float dx = std::max(std::fabs(point.x - center.x) - half.x, 0.0f);
  float dy = std::max(std::fabs(point.y - center.y) - half.y, 0.0f);
  return dx * dx + dy * dy;
}

// Ray entry into a ball or an axis-aligned box in N dimensions, for a unit direction: 0 when
// the origin is inside (or on the surface), -1 when the ray misses.
template <int N>
float RayEntryBall(const float* origin, const float* dir, const float* center, float radius) {
  // With a unit direction the hit distances solve t*t + 2*b*t + c = 0. From (-5, 0) along +x
  // towards a unit ball at the origin, b = -5 and c = 24, so disc = 1 and the entry is 5 - 1 = 4.
  float b = 0.0f;
  float c = 0.0f;
  for (int i = 0; i < N; ++i) {
    float oc = origin[i] - center[i];
    b += oc * dir[i];
    c += oc * oc;
  }
  c -= radius * radius;
  if (c <= 0.0f) return 0.0f;
  if (b >= 0.0f) return -1.0f;  // outside and heading away
  float disc = b * b - c;
  if (disc < 0.0f) return -1.0f;
  return std::max(-b - std::sqrt(disc), 0.0f);
}

// Narrows the interval [tNear, tFar] by the entry and exit distance of each axis and misses once
// it is empty. Because tNear starts at 0, a box behind the origin misses and an origin inside
// yields 0.
template <int N>
float RayEntryBox(const float* origin, const float* dir, const float* center, const float* half) {
  float tNear = 0.0f;
  float tFar = std::numeric_limits<float>::infinity();
  for (int i = 0; i < N; ++i) {
    float lo = center[i] - half[i];
    float hi = center[i] + half[i];
    // A ray parallel to these faces has no crossing to compute, and dividing could give 0/0 on a
    // face; it only has to start between them.
    if (dir[i] == 0.0f) {
      if (origin[i] < lo || origin[i] > hi) return -1.0f;
      continue;
    }
    float t1 = (lo - origin[i]) / dir[i];
    float t2 = (hi - origin[i]) / dir[i];
    // A ray heading in the negative direction meets the high face first.
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return -1.0f;
  }
  return tNear;
}

}  // namespace

Vector2 Collider2D::WorldCenter() const {
  const Transform* t = transform();
  Vector3 scale = t->lossyScale();
  // The scale keeps its sign here, so a mirrored object mirrors its offset too.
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
  // Comparing squares avoids a root, and shapes that just touch count as overlapping.
  return (center - WorldCenter()).sqrMagnitude() <= r * r;
}

float CircleCollider2D::RayEntry(const Vector2& origin, const Vector2& unitDirection) const {
  Vector2 c = WorldCenter();
  const float o[2] = {origin.x, origin.y};
  const float d[2] = {unitDirection.x, unitDirection.y};
  const float p[2] = {c.x, c.y};
  return RayEntryBall<2>(o, d, p, WorldRadius());
}

Vector2 BoxCollider2D::WorldHalfSize() const {
  Vector3 scale = transform()->lossyScale();
  // The absolute value keeps a negative scale or size from swapping the low and high faces in the
  // ray test.
  return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
}

bool BoxCollider2D::OverlapPoint(const Vector2& point) const {
  return SqrDistanceToBox2D(point, WorldCenter(), WorldHalfSize()) <= 0.0f;
}

bool BoxCollider2D::OverlapsCircle(const Vector2& center, float otherRadius) const {
  return SqrDistanceToBox2D(center, WorldCenter(), WorldHalfSize()) <= otherRadius * otherRadius;
}

float BoxCollider2D::RayEntry(const Vector2& origin, const Vector2& unitDirection) const {
  Vector2 c = WorldCenter();
  Vector2 h = WorldHalfSize();
  const float o[2] = {origin.x, origin.y};
  const float d[2] = {unitDirection.x, unitDirection.y};
  const float p[2] = {c.x, c.y};
  const float e[2] = {h.x, h.y};
  return RayEntryBox<2>(o, d, p, e);
}

namespace {

std::vector<Collider*>& ColliderList() {
  // Built on first use, so the list exists even for a collider constructed during static
  // initialisation.
  static std::vector<Collider*> list;
  return list;
}

}  // namespace

Collider::Collider() {
  // Only the pointer is stored: the derived shape is not constructed yet, so its virtual methods
  // can't be used from here.
  ColliderList().push_back(this);
  TriggerContacts::Install();
}

Collider::~Collider() {
  auto& list = ColliderList();
  // Usually the newest goes first (a tree destroyed child after child), so search from the back.
  auto it = std::find(list.rbegin(), list.rend(), this);
  // Erasing shifts the later entries down and so keeps creation order, which queries rely on for
  // ties. A reverse iterator's base() lies one past its element, hence the extra next().
  if (it != list.rend()) list.erase(std::next(it).base());
}

const std::vector<Collider*>& AllColliders() {
  return ColliderList();
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>(true) : nullptr;
}

Vector3 Collider::WorldCenter() const {
  const Transform* t = transform();
  return t->position() + Vector3::Scale(LocalCenter(), t->lossyScale());
}

float SphereCollider::WorldRadius() const {
  Vector3 s = transform()->lossyScale();
  // An uneven scale still gives a ball: radius 0.5 under scale (1, 2, 3) becomes 1.5.
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  float r = WorldRadius();
  // Bounds is given the full size, hence the doubling.
  return Bounds(WorldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::OverlapsSphere(const Vector3& point, float otherRadius) const {
  float r = WorldRadius() + otherRadius;
  return (point - WorldCenter()).sqrMagnitude() <= r * r;
}

float SphereCollider::RayEntry(const Vector3& origin, const Vector3& unitDirection) const {
  Vector3 c = WorldCenter();
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {unitDirection.x, unitDirection.y, unitDirection.z};
  const float p[3] = {c.x, c.y, c.z};
  return RayEntryBall<3>(o, d, p, WorldRadius());
}

Vector3 BoxCollider::WorldHalfSize() const {
  Vector3 s = transform()->lossyScale();
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

Bounds BoxCollider::bounds() const {
  return Bounds(WorldCenter(), WorldHalfSize() * 2.0f);
}

bool BoxCollider::OverlapsSphere(const Vector3& point, float otherRadius) const {
  Vector3 c = WorldCenter();
  Vector3 h = WorldHalfSize();
  float dx = std::max(std::fabs(point.x - c.x) - h.x, 0.0f);
  float dy = std::max(std::fabs(point.y - c.y) - h.y, 0.0f);
  float dz = std::max(std::fabs(point.z - c.z) - h.z, 0.0f);
  // Near a corner the axes add up: with half size 1, the point (2, 2, 0) has squared distance 2,
  // so radius 1 misses and 1.5 (2.25) hits.
  return dx * dx + dy * dy + dz * dz <= otherRadius * otherRadius;
}

float BoxCollider::RayEntry(const Vector3& origin, const Vector3& unitDirection) const {
  Vector3 c = WorldCenter();
  Vector3 h = WorldHalfSize();
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {unitDirection.x, unitDirection.y, unitDirection.z};
  const float p[3] = {c.x, c.y, c.z};
  const float e[3] = {h.x, h.y, h.z};
  return RayEntryBox<3>(o, d, p, e);
}

}  // namespace Engine
