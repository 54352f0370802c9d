/*
 * Runs overlap and ray queries by testing every candidate collider in turn, with no spatial index
 * and nothing kept between calls. Each candidate must pass one shared filter before its own shape
 * test is asked. Overlap queries go through Collect, which fills either a vector or the caller's
 * buffer. Single-hit ray casts go through NearestRayHit, which normalises the direction first so
 * that the shapes' entry values are true distances. The 3D side walks the shared collider list,
 * while the 2D side looks its objects up on each call.
 */
#include "platform/physics/physics.h"

#include <cmath>
#include <type_traits>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"

namespace Engine {

namespace {

bool InMask(const Component* c, int layerMask) {
  // Layer 3 tests bit 3. The layer has to lie in 0 to 31 for the shift to be defined.
  return (layerMask & (1 << c->gameObject()->layer())) != 0;
}

// 3D colliders keep their own list, so the 3D queries allocate nothing.
template <class C>
decltype(auto) Candidates() {
  // Returning decltype(auto) passes the list on by reference; plain auto would copy it on each
  // query.
  if constexpr (std::is_same_v<C, Collider>) {
    return AllColliders();
  } else {
    return FindObjectsOfType<C>();
  }
}

bool Counts(const Component* c, int layerMask) {
  // The shared 3D list also holds disabled colliders, so this filter can't be skipped.
  return c->alive() && c->isActiveAndEnabled() && InMask(c, layerMask);
}

// With all set, matches are appended without limit and results is ignored; otherwise results
// bounds the count. Both ways keep the order of the candidates.
template <class C, class Test>
int Collect(int layerMask, std::span<C*> results, std::vector<C*>* all, const Test& test) {
  int count = 0;
  // The const reference fits both cases: it binds to the shared list, or keeps a returned
  // temporary alive for the loop.
  const auto& candidates = Candidates<C>();
  for (C* c : candidates) {
    if (!Counts(c, layerMask) || !test(*c)) continue;
    if (all) {
      all->push_back(c);
    } else {
      // The check comes before the write, so the count can't pass the buffer length. A count equal
      // to that length may mean that further matches were left out.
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
template <class V>
bool UsableRay(const V& origin, const V& direction, float maxDistance, V& unit) {
  float length = direction.magnitude();
  // Testing the length covers a NaN or infinite component in the direction as well as a magnitude
  // that overflows.
  if (!IsFinite(origin) || !std::isfinite(length) || length <= V::kEpsilon) return false;
  // NaN needs its own test, since t > NaN is false and would let every distance through. Infinity
  // is accepted as no limit.
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  unit = direction / length;
  return true;
}

// The outputs are meaningful only when a collider is returned: a rejected ray leaves both
// untouched, and a plain miss leaves distance infinite.
template <class C, class V>
C* NearestRayHit(const V& origin, const V& direction, float maxDistance, int layerMask, V& unit,
                 float& distance) {
  if (!UsableRay(origin, direction, maxDistance, unit)) return nullptr;
  C* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  const auto& candidates = Candidates<C>();
  for (C* c : candidates) {
    if (!Counts(c, layerMask)) continue;
    float t = c->RayEntry(origin, unit);
    if (t < 0.0f || t > maxDistance) continue;
    // Strictly less keeps the earlier candidate on a tie: entries of 4, 2 and 2 select the second.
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
  // No match could be stored, so the walk over the colliders is spared.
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
  // Cleared before the search, so a reused hitInfo doesn't carry an earlier hit into a miss.
  hitInfo = RaycastHit{};
  Vector3 unit;
  float distance = 0.0f;
  Collider* hit = NearestRayHit<Collider>(origin, direction, maxDistance, layerMask, unit, distance);
  if (hit == nullptr) return false;
  hitInfo.collider = hit;
  hitInfo.distance = distance;
  // Uses the unit vector, not the caller's direction: for direction (0, 0, 2) and distance 4 the
  // point lies 4 along z, not 8.
  hitInfo.point = origin + unit * distance;
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int layerMask) {
  return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask) {
  Vector3 unit;
  if (results.empty() || !UsableRay(origin, direction, maxDistance, unit)) return 0;
  int count = 0;
  for (Collider* c : AllColliders()) {
    if (!Counts(c, layerMask)) continue;
    float t = c->RayEntry(origin, unit);
    if (t < 0.0f || t > maxDistance) continue;
    // Hits are stored as they are found, so a short buffer can miss the nearest one: with room for
    // one and colliders at 8 and then 3, it holds the hit at 8.
    results[static_cast<size_t>(count)] = RaycastHit{c, origin + unit * t, t};
    // Stopping as soon as the buffer is full keeps the next write in range.
    if (static_cast<size_t>(++count) == results.size()) break;
  }
  return count;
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
  // The pointer serves as a buffer of length one, so the search ends soon after the first match,
  // and a miss leaves it null.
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
  // The untouched result has a null collider and so converts to false.
  if (hit == nullptr) return result;
  result.collider = hit;
  result.distance = along;
  result.point = origin + unit * along;
  return result;
}

}  // namespace Engine
