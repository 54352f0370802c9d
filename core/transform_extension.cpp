/*
 * Changes or searches a transform's children, casts rays from it, tests it against the pointer and
 * switches the renderers beneath it. Functions that change children loop over a Snapshot copy,
 * while the searches walk the child list directly. Short overloads work out a layer, direction or
 * screen position and hand over to the full form, and the renderer functions share one loop that
 * applies a given change.
 */
#include "core/transform_extension.h"

#include "platform/engine/layer_mask.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

void TransformExtension::DestroyAllChildren(Transform* self) {
  for (Transform* child : Snapshot(self)) Engine::Destroy(child->gameObject());
}

void TransformExtension::SetActiveAllChildren(Transform* self, bool active, bool recursive) {
  // Self is not changed. Recursion passes true down, so it reaches every level; otherwise only
  // direct children are set.
  for (Transform* child : Snapshot(self)) {
    child->gameObject()->SetActive(active);
    if (recursive) SetActiveAllChildren(child, active, true);
  }
}

void TransformExtension::SetLayerAllChildren(Transform* self, std::string_view layerName, bool recursive) {
  // The name is resolved once here, and the recursion then carries the number instead of looking
  // it up per child.
  SetLayerAllChildren(self, Engine::LayerMask::NameToLayer(layerName), recursive);
}

void TransformExtension::SetLayerAllChildren(Transform* self, int layer, bool recursive) {
  for (Transform* child : Snapshot(self)) {
    child->gameObject()->SetLayer(layer);
    if (recursive) SetLayerAllChildren(child, layer, true);
  }
}

// Looks at direct children only and stops at the first match. No snapshot is taken, so the
// predicate should not reparent or destroy children. An empty predicate throws
// std::bad_function_call as soon as there is a child.
Engine::Transform* TransformExtension::FindChild(Transform* self,
                                                 const std::function<bool(Transform*)>& predicate) {
  for (Transform* child : self->children()) {
    if (predicate(child)) return child;
  }
  return nullptr;
}

Engine::Transform* TransformExtension::FindFirstActiveChild(Transform* self) {
  return FindChild(self, [](Transform* child) { return child->gameObject()->activeSelf(); });
}

Engine::Transform* TransformExtension::FindFirstInactiveChild(Transform* self) {
  return FindChild(self, [](Transform* child) { return !child->gameObject()->activeSelf(); });
}

Engine::Transform* TransformExtension::RayCast2D(Transform* self, float maxDistance, int layerMask) {
  // Dropping z can shorten the vector: a right axis of (0.6, 0, 0.8) gives (0.6, 0), and one along
  // z gives (0, 0).
  Engine::Vector3 right = self->right();
  return RayCast2D(self, Engine::Vector2(right.x, right.y), maxDistance, layerMask);
}

Engine::Transform* TransformExtension::RayCast2D(Transform* self, const Engine::Vector2& direction,
                                                 float maxDistance, int layerMask) {
  Engine::Vector3 position = self->position();
  Engine::RaycastHit2D hit =
      Engine::Physics2D::Raycast(Engine::Vector2(position.x, position.y), direction, maxDistance, layerMask);
  // The collider is read only when the hit tests true.
  return hit ? hit.collider->transform() : nullptr;
}

Engine::Transform* TransformExtension::RayCast3D(Transform* self, float maxDistance, int layerMask) {
  return RayCast3D(self, self->forward(), maxDistance, layerMask);
}

Engine::Transform* TransformExtension::RayCast3D(Transform* self, const Engine::Vector3& direction,
                                                 float maxDistance, int layerMask) {
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(self->position(), direction, hit, maxDistance, layerMask)) return nullptr;
  return hit.collider->transform();
}

namespace {

// Inactive descendants are left out by the false argument, so their renderers keep their state
// through Show, Hide and Blink.
template <class Change>
void EachRenderer(Engine::Transform* self, Change change) {
  for (Engine::Renderer* renderer : self->gameObject()->GetComponentsInChildren<Engine::Renderer>(false)) {
    if (renderer != nullptr) change(*renderer);
  }
}

}  // namespace

bool TransformExtension::HitTest(Transform* self) {
  Engine::Vector2 pointer = Engine::Input::pointerPosition();
  return HitTest(self, Engine::Vector3(pointer.x, pointer.y, 0));
}

bool TransformExtension::HitTest(Transform* self, const Engine::Vector3& screenPosition) {
  Engine::Camera* camera = Engine::Camera::main();
  // Covers both overloads, so a null self gives false instead of being dereferenced below.
  if (self == nullptr || camera == nullptr) return false;
  Engine::Ray ray = camera->ScreenPointToRay(screenPosition);
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(ray.origin, ray.direction, hit, kUnlimited, kDefaultRaycastLayers))
    return false;
  // Objects are compared, not colliders, so a hit on any of several colliders on self's object
  // counts.
  return hit.collider != nullptr && hit.collider->gameObject() == self->gameObject();
}

void TransformExtension::Show(Transform* self) {
  EachRenderer(self, [](Engine::Renderer& r) { r.SetEnabled(true); });
}

// Only renderers are disabled and the objects stay active, so a later Show still finds them.
void TransformExtension::Hide(Transform* self) {
  EachRenderer(self, [](Engine::Renderer& r) { r.SetEnabled(false); });
}

void TransformExtension::Blink(Transform* self) {
  // Each renderer is inverted by itself: with one on and one off, the two swap, and a second call
  // restores both.
  EachRenderer(self, [](Engine::Renderer& r) { r.SetEnabled(!r.enabled()); });
}
