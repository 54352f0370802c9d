#include "platform/physics/physics.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"

namespace Engine {

namespace {

bool InMask(const Component* c, int layerMask) {
  return (layerMask & (1 << c->gameObject()->layer())) != 0;
}

template <class C, class Test>
int Collect(int layerMask, std::span<C*> results, std::vector<C*>* all, const Test& test) {
  int count = 0;
  for (C* c : FindObjectsOfType<C>()) {
    if (!c->isActiveAndEnabled() || !InMask(c, layerMask) || !test(*c)) continue;
    if (all) {
      all->push_back(c);
    } else {
      if (static_cast<size_t>(count) >= results.size()) break;
      results[count] = c;
    }
    ++count;
  }
  return count;
}

bool IsFinite(const Vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The nearest enabled, in-mask collider that the ray enters within maxDistance; ties go to the
// earliest-created. A direction too short to normalise, or a bad origin or distance, hits
// nothing rather than producing NaN points.
template <class C, class V>
C* NearestRayHit(const V& origin, const V& direction, float maxDistance, int layerMask, V& unit,
                 float& distance) {
  float length = direction.magnitude();
  if (!IsFinite(origin) || !std::isfinite(length) || length <= V::kEpsilon) return nullptr;
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return nullptr;
  unit = direction / length;
  C* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (C* c : FindObjectsOfType<C>()) {
    if (!c->isActiveAndEnabled() || !InMask(c, layerMask)) continue;
    float t = c->RayEntry(origin, unit);
    if (t < 0.0f || t > maxDistance) continue;
    if (nearest == nullptr || t < best) {
      nearest = c;
      best = t;
    }
  }
  distance = best;
  return nearest;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask) {
  std::vector<Collider*> out;
  Collect<Collider>(layerMask, {}, &out,
                    [&](const Collider& c) { return c.OverlapsSphere(position, radius); });
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask) {
  if (results.empty()) return 0;
  return Collect<Collider>(layerMask, results, nullptr,
                           [&](const Collider& c) { return c.OverlapsSphere(position, radius); });
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask) {
  hitInfo = RaycastHit{};
  Vector3 unit;
  float distance = 0.0f;
  Collider* hit = NearestRayHit<Collider>(origin, direction, maxDistance, layerMask, unit, distance);
  if (hit == nullptr) return false;
  hitInfo.collider = hit;
  hitInfo.distance = distance;
  hitInfo.point = origin + unit * distance;
  return true;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vector2& point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  Collect<Collider2D>(layerMask, {}, &out,
                      [&](const Collider2D& c) { return c.OverlapsCircle(point, radius); });
  return out;
}

int Physics2D::OverlapCircleNonAlloc(const Vector2& point, float radius, std::span<Collider2D*> results,
                                     int layerMask) {
  if (results.empty()) return 0;
  return Collect<Collider2D>(layerMask, results, nullptr,
                             [&](const Collider2D& c) { return c.OverlapsCircle(point, radius); });
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
  Collider2D* first = nullptr;
  OverlapPointNonAlloc(point, std::span<Collider2D*>(&first, 1), layerMask);
  return first;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point, int layerMask) {
  std::vector<Collider2D*> out;
  Collect<Collider2D>(layerMask, {}, &out, [&](const Collider2D& c) { return c.OverlapPoint(point); });
  return out;
}

int Physics2D::OverlapPointNonAlloc(const Vector2& point, std::span<Collider2D*> results, int layerMask) {
  if (results.empty()) return 0;
  return Collect<Collider2D>(layerMask, results, nullptr,
                             [&](const Collider2D& c) { return c.OverlapPoint(point); });
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
  RaycastHit2D result;
  Vector2 unit;
  float along = 0.0f;
  Collider2D* hit = NearestRayHit<Collider2D>(origin, direction, distance, layerMask, unit, along);
  if (hit == nullptr) return result;
  result.collider = hit;
  result.distance = along;
  result.point = origin + unit * along;
  return result;
}

}  // namespace Engine
