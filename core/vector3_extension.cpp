/*
 * Does the same kind of arithmetic on 3D vectors, with angles signed by an axis and arcs laid on
 * the XZ plane. The arc helpers pass x and z to Vector2Extension as a 2D point, then put the
 * centre's y back, so they follow its angle convention and its order of random draws. Sphere
 * points use the engine's random unit direction instead. The nearest queries run a physics overlap
 * and rank the hits by distance to their transforms.
 */
#include "core/vector3_extension.h"

#include <limits>
#include <vector>

#include "core/vector2_extension.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;

namespace {

float SnapAxis(float value, float step) {
  if (Mathf::Approximately(step, 0.0f)) return value;
  return Mathf::Round(value / step) * step;
}

// Reads only the first count slots, so leftovers further on in a reused buffer are ignored. The
// strict comparison below keeps the earlier of two equal distances.
template <class Colliders>
Engine::Transform* Nearest(const Vector3& center, const Colliders& colliders, int count) {
  Engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < count; ++i) {
    Engine::Collider* c = colliders[i];
    if (c == nullptr) continue;
    float distance = Vector3::Distance(center, c->transform()->position());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = c->transform();
    }
  }
  return best;
}

}  // namespace

bool Vector3Extension::IsUniformScale(const Vector3& v) {
  // Both tests are against x, so y and z may differ from each other by slightly more than the
  // tolerance.
  return Mathf::Approximately(v.x, v.y) && Mathf::Approximately(v.x, v.z);
}

Vector3 Vector3Extension::Lerp(const Vector3& source, const Vector3& target, float time) {
  float t = Mathf::Clamp01(time);
  return source + (target - source) * t;
}

Vector3 Vector3Extension::SnapBy(const Vector3& v, const Vector3& step) {
  return {SnapAxis(v.x, step.x), SnapAxis(v.y, step.y), SnapAxis(v.z, step.z)};
}

float Vector3Extension::AngleOnXZ(const Vector3& v) {
  // The axis points down because cross(+x, +z) is (0, -1, 0); with +y the sign would flip. Height
  // is dropped first, so (0, 5, 1) gives 90.
  return AngleTo(Vector3(1.0f, 0.0f, 0.0f), Vector3(v.x, 0.0f, v.z), Vector3(0.0f, -1.0f, 0.0f));
}

float Vector3Extension::AngleTo(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float angle = Vector3::Angle(from, to);  // cosine clamped to [-1, 1]; 0 for a zero vector
  float dot = Vector3::Dot(axis, Vector3::Cross(from, to));
  // Only the sign of the dot matters, so the axis need not be unit length. Opposite vectors give
  // +180 here, while the 2D version gives -180.
  return dot >= 0.0f ? angle : -angle;
}

Vector3 Vector3Extension::RotateBy(const Vector3& v, float angle, const Vector3& axis) {
  // About +y a positive angle turns +x towards -z, the opposite sense to AngleOnXZ and the XZ
  // arcs: (1, 0, 0) by 90 becomes (0, 0, -1).
  return Engine::Quaternion::AngleAxis(angle, axis) * v;
}

Vector3 Vector3Extension::Clamp(const Vector3& v, const Engine::Bounds& bounds) {
  return Clamp(v, bounds.min(), bounds.max());
}

Vector3 Vector3Extension::Clamp(const Vector3& v, const Vector3& min, const Vector3& max) {
  return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y), Mathf::Clamp(v.z, min.z, max.z)};
}

Vector3 Vector3Extension::RandomPositionOnSphere(const Vector3& center, float radius) {
  return center + Engine::Random::onUnitSphere() * radius;
}

Vector3 Vector3Extension::RandomPositionInSphere(const Vector3& center, float maxRadius, float minRadius) {
  // Swapping these two draws would change the points a given seed produces.
  Vector3 direction = Engine::Random::onUnitSphere();
  float radius = Engine::Random::Range(minRadius, maxRadius);
  return center + direction * radius;
}

Vector3 Vector3Extension::PositionOnArcXZ(const Vector3& center, float radius, float angle) {
  // The 2D y carries the world z in and out: centre (0, 3, 0), radius 2, angle 90 gives p = (0, 2)
  // and the result (0, 3, 2).
  Vector2 p = Vector2Extension::PositionOnArc(Vector2(center.x, center.z), radius, angle);
  return {p.x, center.y, p.y};
}

Vector3 Vector3Extension::RandomPositionOnArcXZ(const Vector3& center, float radius, float startAngle,
                                                float endAngle) {
  return PositionOnArcXZ(center, radius, Engine::Random::Range(startAngle, endAngle));
}

Vector3 Vector3Extension::RandomPositionInSectorXZ(const Vector3& center, float maxRadius, float minRadius,
                                                   float startAngle, float endAngle) {
  Vector2 p = Vector2Extension::RandomPositionInSector(Vector2(center.x, center.z), maxRadius, minRadius,
                                                       startAngle, endAngle);
  return {p.x, center.y, p.y};
}

Engine::Transform* Vector3Extension::GetNearest(const Vector3& center, float radius, int layerMask) {
  std::vector<Engine::Collider*> found = Engine::Physics::OverlapSphere(center, radius, layerMask);
  return Nearest(center, found, static_cast<int>(found.size()));
}

Engine::Transform* Vector3Extension::GetNearestNonAlloc(const Vector3& center, float radius,
                                                        std::span<Engine::Collider*> colliders,
                                                        int layerMask) {
  int count = Engine::Physics::OverlapSphereNonAlloc(center, radius, colliders, layerMask);
  // An empty result leaves nothing to rank, whatever the buffer still holds.
  if (count <= 0) return nullptr;
  return Nearest(center, colliders, count);
}
