// TransformExtension: operations on a transform used by world and interface code: work on all
// children, child search, nearby search through the physics overlap queries, ray casts from a
// transform, a pointer hit test, and showing, hiding and blinking of renderers. Stateless; main thread only.
// Not visible to scripts.
//
// Nearby searches: the centre is self's world position (x and y in the 2D forms). A collider on
// self's own object is never a candidate; an object with several colliders in reach is a
// candidate once per collider. Conditions get (candidate, self). The typed forms (an explicit
// component type T) take each candidate's first T: the FindNearest forms skip a candidate
// without one, the others pass the absent component on.
#pragma once

#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics.h"

namespace TransformExtensionDetail {

// The 3D and 2D query families behind the nearby searches.
struct Space3D {
  using Collider = Engine::Collider;
  static std::vector<Collider*> All(const Engine::Transform* self, float radius, int layerMask) {
    return Engine::Physics::OverlapSphere(self->position(), radius, layerMask);
  }
  static int Fill(const Engine::Transform* self, float radius, std::span<Collider*> buffer, int layerMask) {
    return Engine::Physics::OverlapSphereNonAlloc(self->position(), radius, buffer, layerMask);
  }
  static float Distance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vector3::Distance(a, b);
  }
};

struct Space2D {
  using Collider = Engine::Collider2D;
  static Engine::Vector2 Planar(const Engine::Vector3& v) { return {v.x, v.y}; }
  static std::vector<Collider*> All(const Engine::Transform* self, float radius, int layerMask) {
    return Engine::Physics2D::OverlapCircleAll(Planar(self->position()), radius, layerMask);
  }
  static int Fill(const Engine::Transform* self, float radius, std::span<Collider*> buffer, int layerMask) {
    return Engine::Physics2D::OverlapCircleNonAlloc(Planar(self->position()), radius, buffer, layerMask);
  }
  static float Distance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vector2::Distance(Planar(a), Planar(b));
  }
};

// What a candidate collider gives: its transform, or its first T component (maybe absent).
template <class T>
struct Pick {
  using Result = T*;
  static T* From(Engine::Transform* t) { return t->gameObject()->GetComponent<T>(); }
};
template <>
struct Pick<Engine::Transform> {
  using Result = Engine::Transform*;
  static Engine::Transform* From(Engine::Transform* t) { return t; }
};

// Calls visit(result) for each qualifying candidate among colliders[0, count).
template <class S, class T, class Visit>
void EachCandidate(Engine::Transform* self, typename S::Collider* const* colliders, int count,
                   const std::function<bool(T*, Engine::Transform*)>& condition, bool skipAbsent,
                   Visit&& visit) {
  for (int i = 0; i < count; ++i) {
    typename S::Collider* collider = colliders[i];
    if (collider == nullptr) continue;
    Engine::Transform* candidate = collider->transform();
    if (candidate == self) continue;
    T* picked = Pick<T>::From(candidate);
    if (skipAbsent && picked == nullptr) continue;
    if (condition && !condition(picked, self)) continue;
    visit(picked, candidate);
  }
}

template <class S, class T>
T* Nearest(Engine::Transform* self, typename S::Collider* const* colliders, int count,
           const std::function<bool(T*, Engine::Transform*)>& condition) {
  const Engine::Vector3 centre = self->position();
  float best = std::numeric_limits<float>::max();
  T* nearest = nullptr;
  EachCandidate<S, T>(self, colliders, count, condition, true, [&](T* picked, Engine::Transform* candidate) {
    float distance = S::Distance(centre, candidate->position());
    if (distance < best) {
      best = distance;
      nearest = picked;
    }
  });
  return nearest;
}

template <class S, class T>
std::vector<T*> AllOf(Engine::Transform* self, typename S::Collider* const* colliders, int count,
                      const std::function<bool(T*, Engine::Transform*)>& condition) {
  std::vector<T*> out;
  EachCandidate<S, T>(self, colliders, count, condition, false,
                      [&](T* picked, Engine::Transform*) { out.push_back(picked); });
  return out;
}

}  // namespace TransformExtensionDetail

class TransformExtension {
 public:
  using Transform = Engine::Transform;
  template <class T>
  using Condition = std::function<bool(T*, Transform*)>;
  template <class T>
  using Action = std::function<void(T*)>;
  using Collider3DBuffer = std::span<Engine::Collider*>;
  using Collider2DBuffer = std::span<Engine::Collider2D*>;

  // Every layer but the one that ray casts ignore (2).
  static constexpr int kDefaultRaycastLayers = -5;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  // ---- children ----

  // Requests destruction of every direct child's object (takes effect at the end of the frame).
  static void DestroyAllChildren(Transform* self);
  static void SetActiveAllChildren(Transform* self, bool active, bool recursive = false);
  // An unknown name gives the engine's -1, which the engine refuses with ArgumentError.
  static void SetLayerAllChildren(Transform* self, std::string_view layerName, bool recursive = false);
  // Self keeps its own layer.
  static void SetLayerAllChildren(Transform* self, int layer, bool recursive = false);

  // The first T of every direct child that has one (T needs an enabled switch).
  template <class T>
  static void SetEnabledComponentsInChildren(Transform* self, bool enabled, bool recursive = false) {
    for (Transform* child : Snapshot(self)) {
      if (T* component = child->gameObject()->GetComponent<T>()) component->SetEnabled(enabled);
      if (recursive) SetEnabledComponentsInChildren<T>(child, enabled, true);
    }
  }

  // One entry per direct child (of the named descendant when a name is given): its first T, or
  // nullptr. A name that matches no descendant gives an empty list.
  template <class T>
  static std::vector<T*> GetChildren(Transform* self, std::string_view name = {}) {
    std::vector<T*> out;
    Transform* parent = name.empty() ? self : self->Find(name);
    if (parent == nullptr) return out;
    out.reserve(parent->children().size());
    for (Transform* child : parent->children()) out.push_back(child->gameObject()->GetComponent<T>());
    return out;
  }

  // The first T of the descendant at the child path, or nullptr.
  template <class T>
  static T* Find(Transform* self, std::string_view name) {
    Transform* found = self->Find(name);
    return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
  }

  static Transform* FindChild(Transform* self, const std::function<bool(Transform*)>& predicate);
  // Each direct child's first T (nullptr included) goes to the predicate, in child order.
  template <class T>
  static T* FindChild(Transform* self, const std::function<bool(T*)>& predicate) {
    for (Transform* child : self->children()) {
      T* component = child->gameObject()->GetComponent<T>();
      if (predicate(component)) return component;
    }
    return nullptr;
  }

  static Transform* FindFirstActiveChild(Transform* self);
  static Transform* FindFirstInactiveChild(Transform* self);
  // A child without a T never matches.
  template <class T>
  static T* FindFirstActiveChild(Transform* self) {
    return FindChild<T>(self, [](T* c) { return c != nullptr && c->gameObject()->activeSelf(); });
  }
  template <class T>
  static T* FindFirstInactiveChild(Transform* self) {
    return FindChild<T>(self, [](T* c) { return c != nullptr && !c->gameObject()->activeSelf(); });
  }

  // ---- nearby search ----

  static Transform* FindNearest2D(Transform* self, float radius, int layerMask,
                                  const Condition<Transform>& condition = {}) {
    return FindNearest2D<Transform>(self, radius, layerMask, condition);
  }
  static Transform* FindNearest3D(Transform* self, float radius, int layerMask,
                                  const Condition<Transform>& condition = {}) {
    return FindNearest3D<Transform>(self, radius, layerMask, condition);
  }
  static Transform* FindNearest2DNonAlloc(Transform* self, float radius, Collider2DBuffer colliders,
                                          int layerMask, const Condition<Transform>& condition = {}) {
    return FindNearest2DNonAlloc<Transform>(self, radius, colliders, layerMask, condition);
  }
  static Transform* FindNearest3DNonAlloc(Transform* self, float radius, Collider3DBuffer colliders,
                                          int layerMask, const Condition<Transform>& condition = {}) {
    return FindNearest3DNonAlloc<Transform>(self, radius, colliders, layerMask, condition);
  }
  static std::vector<Transform*> FindAllNearby2D(Transform* self, float radius, int layerMask,
                                                 const Condition<Transform>& condition = {}) {
    return FindAllNearby2D<Transform>(self, radius, layerMask, condition);
  }
  static std::vector<Transform*> FindAllNearby3D(Transform* self, float radius, int layerMask,
                                                 const Condition<Transform>& condition = {}) {
    return FindAllNearby3D<Transform>(self, radius, layerMask, condition);
  }
  static std::vector<Transform*> FindAllNearby2DNonAlloc(Transform* self, float radius,
                                                         Collider2DBuffer colliders, int layerMask,
                                                         const Condition<Transform>& condition = {}) {
    return FindAllNearby2DNonAlloc<Transform>(self, radius, colliders, layerMask, condition);
  }
  static std::vector<Transform*> FindAllNearby3DNonAlloc(Transform* self, float radius,
                                                         Collider3DBuffer colliders, int layerMask,
                                                         const Condition<Transform>& condition = {}) {
    return FindAllNearby3DNonAlloc<Transform>(self, radius, colliders, layerMask, condition);
  }
  static int ForEachAllNearby2D(Transform* self, float radius, Collider2DBuffer colliders, int layerMask,
                                const Action<Transform>& action, const Condition<Transform>& condition = {}) {
    return ForEachAllNearby2D<Transform>(self, radius, colliders, layerMask, action, condition);
  }
  static int ForEachAllNearby3D(Transform* self, float radius, Collider3DBuffer colliders, int layerMask,
                                const Action<Transform>& action, const Condition<Transform>& condition = {}) {
    return ForEachAllNearby3D<Transform>(self, radius, colliders, layerMask, action, condition);
  }

  // Typed forms: call with an explicit component type, FindNearest3D<Truck>(self, ...).
  template <class T>
  static T* FindNearest2D(Transform* self, float radius, int layerMask, const Condition<T>& condition = {}) {
    return NearestAll<TransformExtensionDetail::Space2D, T>(self, radius, layerMask, condition);
  }
  template <class T>
  static T* FindNearest3D(Transform* self, float radius, int layerMask, const Condition<T>& condition = {}) {
    return NearestAll<TransformExtensionDetail::Space3D, T>(self, radius, layerMask, condition);
  }
  template <class T>
  static T* FindNearest2DNonAlloc(Transform* self, float radius, Collider2DBuffer colliders, int layerMask,
                                  const Condition<T>& condition = {}) {
    return NearestFill<TransformExtensionDetail::Space2D, T>(self, radius, colliders, layerMask, condition);
  }
  template <class T>
  static T* FindNearest3DNonAlloc(Transform* self, float radius, Collider3DBuffer colliders, int layerMask,
                                  const Condition<T>& condition = {}) {
    return NearestFill<TransformExtensionDetail::Space3D, T>(self, radius, colliders, layerMask, condition);
  }
  template <class T>
  static std::vector<T*> FindAllNearby2D(Transform* self, float radius, int layerMask,
                                         const Condition<T>& condition = {}) {
    auto found = TransformExtensionDetail::Space2D::All(self, radius, layerMask);
    return TransformExtensionDetail::AllOf<TransformExtensionDetail::Space2D, T>(
        self, found.data(), static_cast<int>(found.size()), condition);
  }
  template <class T>
  static std::vector<T*> FindAllNearby3D(Transform* self, float radius, int layerMask,
                                         const Condition<T>& condition = {}) {
    auto found = TransformExtensionDetail::Space3D::All(self, radius, layerMask);
    return TransformExtensionDetail::AllOf<TransformExtensionDetail::Space3D, T>(
        self, found.data(), static_cast<int>(found.size()), condition);
  }
  template <class T>
  static std::vector<T*> FindAllNearby2DNonAlloc(Transform* self, float radius, Collider2DBuffer colliders,
                                                 int layerMask, const Condition<T>& condition = {}) {
    int count = TransformExtensionDetail::Space2D::Fill(self, radius, colliders, layerMask);
    return TransformExtensionDetail::AllOf<TransformExtensionDetail::Space2D, T>(self, colliders.data(),
                                                                                 count, condition);
  }
  template <class T>
  static std::vector<T*> FindAllNearby3DNonAlloc(Transform* self, float radius, Collider3DBuffer colliders,
                                                 int layerMask, const Condition<T>& condition = {}) {
    int count = TransformExtensionDetail::Space3D::Fill(self, radius, colliders, layerMask);
    return TransformExtensionDetail::AllOf<TransformExtensionDetail::Space3D, T>(self, colliders.data(),
                                                                                 count, condition);
  }
  // Calls the action for each qualifying candidate; returns how many colliders the query found
  // (self's own and the ones that failed the condition included).
  template <class T>
  static int ForEachAllNearby2D(Transform* self, float radius, Collider2DBuffer colliders, int layerMask,
                                const Action<T>& action, const Condition<T>& condition = {}) {
    return ForEach<TransformExtensionDetail::Space2D, T>(self, radius, colliders, layerMask, action,
                                                         condition);
  }
  template <class T>
  static int ForEachAllNearby3D(Transform* self, float radius, Collider3DBuffer colliders, int layerMask,
                                const Action<T>& action, const Condition<T>& condition = {}) {
    return ForEach<TransformExtensionDetail::Space3D, T>(self, radius, colliders, layerMask, action,
                                                         condition);
  }

  // ---- ray casts ----
  //
  // The transform of the first collider hit, or nullptr. RayCast2D casts from self's world x
  // and y (default direction: self's right axis reduced to x and y), RayCast3D from self's
  // world position (default direction: self's forward axis). Self's own colliders are hit
  // like any other, at distance 0 when the origin lies inside one; put self on layer 2 to
  // cast past them.
  static Transform* RayCast2D(Transform* self, float maxDistance = kUnlimited,
                              int layerMask = kDefaultRaycastLayers);
  static Transform* RayCast2D(Transform* self, const Engine::Vector2& direction,
                              float maxDistance = kUnlimited, int layerMask = kDefaultRaycastLayers);
  static Transform* RayCast3D(Transform* self, float maxDistance = kUnlimited,
                              int layerMask = kDefaultRaycastLayers);
  static Transform* RayCast3D(Transform* self, const Engine::Vector3& direction,
                              float maxDistance = kUnlimited, int layerMask = kDefaultRaycastLayers);

  // Typed forms: the first T on the hit transform's object; nullptr for no hit or no T.
  template <class T>
  static T* RayCast2D(Transform* self, float maxDistance = kUnlimited,
                      int layerMask = kDefaultRaycastLayers) {
    return PickHit<T>(RayCast2D(self, maxDistance, layerMask));
  }
  template <class T>
  static T* RayCast2D(Transform* self, const Engine::Vector2& direction, float maxDistance = kUnlimited,
                      int layerMask = kDefaultRaycastLayers) {
    return PickHit<T>(RayCast2D(self, direction, maxDistance, layerMask));
  }
  template <class T>
  static T* RayCast3D(Transform* self, float maxDistance = kUnlimited,
                      int layerMask = kDefaultRaycastLayers) {
    return PickHit<T>(RayCast3D(self, maxDistance, layerMask));
  }
  template <class T>
  static T* RayCast3D(Transform* self, const Engine::Vector3& direction, float maxDistance = kUnlimited,
                      int layerMask = kDefaultRaycastLayers) {
    return PickHit<T>(RayCast3D(self, direction, maxDistance, layerMask));
  }

  // ---- pointer hit test ----

  // True when the main camera's ray through the screen position, cast without a distance limit
  // over the default layers, hits a collider of self's own object first (a child's collider
  // gives false). False without a main camera. The first form uses the pointer position.
  static bool HitTest(Transform* self);
  static bool HitTest(Transform* self, const Engine::Vector3& screenPosition);

  // ---- renderers ----

  // Enable, disable or invert every renderer on self and its active descendants.
  static void Show(Transform* self);
  static void Hide(Transform* self);
  static void Blink(Transform* self);

 private:
  // The direct children as they are now, so a caller that reparents or destroys stays safe.
  static std::vector<Transform*> Snapshot(Transform* self) { return self->children(); }

  template <class T>
  static T* PickHit(Transform* hit) {
    return hit != nullptr ? TransformExtensionDetail::Pick<T>::From(hit) : nullptr;
  }

  template <class S, class T>
  static T* NearestAll(Transform* self, float radius, int layerMask, const Condition<T>& condition) {
    auto found = S::All(self, radius, layerMask);
    return TransformExtensionDetail::Nearest<S, T>(self, found.data(), static_cast<int>(found.size()),
                                                   condition);
  }
  template <class S, class T>
  static T* NearestFill(Transform* self, float radius, std::span<typename S::Collider*> colliders,
                        int layerMask, const Condition<T>& condition) {
    int count = S::Fill(self, radius, colliders, layerMask);
    if (count <= 0) return nullptr;
    return TransformExtensionDetail::Nearest<S, T>(self, colliders.data(), count, condition);
  }
  template <class S, class T>
  static int ForEach(Transform* self, float radius, std::span<typename S::Collider*> colliders, int layerMask,
                     const Action<T>& action, const Condition<T>& condition) {
    int count = S::Fill(self, radius, colliders, layerMask);
    TransformExtensionDetail::EachCandidate<S, T>(self, colliders.data(), count, condition, false,
                                                  [&](T* picked, Transform*) {
                                                    if (action) action(picked);
                                                  });
    return count;
  }
};
