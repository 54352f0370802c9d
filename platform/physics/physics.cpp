#include "platform/physics/physics.h"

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

}  // namespace Engine
