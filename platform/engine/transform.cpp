/*
 * Keeps only local placement and derives world values by walking the parent chain on each call, so
 * nothing needs invalidating when an ancestor moves. World setters convert back into the parent's
 * space before storing. The same class maintains the object tree: parent_ and the parent's
 * children_ must agree, and objects without a parent are listed in their scene's roots instead.
 * SetParent changes both sides together and then lets the world update the active state, which can
 * run component callbacks.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/world_internal.h"

namespace Engine {

namespace {

// An axis with zero scale gives 0 instead of infinity or NaN; the coordinate lost to that scale
// can't be recovered.
Vector3 Divide(const Vector3& v, const Vector3& s) {
  auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each ancestor multiplies from the left, so the result is root * ... * parent * local.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quaternion& rotation) {
  // Solves parent * local = world for local. Normalizing keeps rounding errors from building up
  // over repeated sets.
  Quaternion q = parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation;
  localRotation_ = q.normalized();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 direction = worldPosition - position();
  // A target at the transform's own position gives no direction to look in, so the rotation is
  // left as it is.
  if (direction.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// Order decides the axes: multiplying on the right turns about the object's own axes, on the left
// about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

// Applies scale, then rotation, then offset at each level, from this transform up to the root.
// With a local position of (1, 0, 0), a scale of 2 and no rotation or parent, the point (3, 0, 0)
// becomes (7, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& point) const {
  Vector3 p = point;
  for (const Transform* t = this; t; t = t->parent_) {
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

// Undoes TransformPoint in reverse: the recursion strips the root's placement first and this
// transform's last, each time removing the offset, then the rotation, then the scale.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(point) : point;
  return Divide(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
  return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
  Vector3 v = vector;
  for (const Transform* t = this; t; t = t->parent_)
    v = t->localRotation_ * Vector3::Scale(t->localScale_, v);
  return v;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  Vector3 v = parent_ ? parent_->InverseTransformVector(vector) : vector;
  return Divide(Quaternion::Inverse(localRotation_) * v, localScale_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make every walk up the parent chain endless, so it is refused before anything
  // changes.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    throw ArgumentError("SetParent would make \"" + name() + "\" its own ancestor");
  }
  if (parent && !parent->alive()) throw ArgumentError("SetParent under a destroyed object");
  // Taken before the relinking below, since afterwards these calls would go through the new
  // parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  auto& impl = World::Current().impl();
  GameObject* g = gameObject();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    impl.RemoveRoot(g);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    // The whole subtree follows the new parent's scene, because the parent may live in another
    // scene or among the survivors.
    impl.SetSceneOfTree(g, parent->gameObject()->scene_);
  } else {
    // A tree that leaves its parent stays in its scene; a zero scene handle falls back to the
    // active scene.
    impl.AddRoot(g, g->scene_ ? g->scene_ : impl.activeScene);
  }
  if (worldPositionStays) {
    SetRotation(worldRotation);
    // Divided per axis, so the world scale is only matched exactly when no rotated, unevenly
    // scaled parent is involved.
    localScale_ = parent ? Divide(worldScale, parent->lossyScale()) : worldScale;
    SetPosition(worldPosition);
  }
  // Comes last so that callbacks run by a change of active state see the finished placement and
  // links.
  impl.RefreshHierarchyState(g);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw ArgumentError("Transform child out of bounds: " + std::to_string(index) + " of " +
                        std::to_string(childCount()));
  }
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  const std::vector<GameObject*>* roots = nullptr;
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  // Roots have no parent list, so their order is that of the scene's root list. The survivors'
  // scene is kept outside the regular scenes and needs its own test.
  auto& impl = World::Current().impl();
  SceneData* scene =
      gameObject()->scene_ == impl.survivors.handle ? &impl.survivors : impl.FindScene(gameObject()->scene_);
  if (!scene) return 0;
  roots = &scene->roots;
  auto it = std::find(roots->begin(), roots->end(), gameObject());
  return static_cast<int>(it - roots->begin());
}

namespace {

// The index counts positions after the item is taken out. Moving A in [A, B, C] to 5 leaves [B,
// C], clamps to 2 and gives [B, C, A]. An item that is not in the list changes nothing.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}

}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveTo(parent_->children_, this, index);
    return;
  }
  auto& impl = World::Current().impl();
  SceneData* scene =
      gameObject()->scene_ == impl.survivors.handle ? &impl.survivors : impl.FindScene(gameObject()->scene_);
  if (scene) MoveTo(scene->roots, gameObject(), index);
}

void Transform::SetAsLastSibling() {
  // Any index beyond the sibling count works here, as SetSiblingIndex clamps it to the end.
  SetSiblingIndex(1 << 30);
}

// Each SetParent call removes the child from children_, which is what ends the loop; iterating
// over the list directly would break as it shrinks.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

namespace {

// Depth-first with backtracking: for "a/b" with two children named a, the second is tried when the
// first has no b. Leading slashes are skipped at each level, so "a//b" equals "a/b", and a
// trailing slash is ignored.
Transform* FindPath(const Transform* from, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return const_cast<Transform*>(from);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Transform* child : from->children()) {
    if (child->gameObject()->name() != head) continue;
    if (rest.empty()) return child;
    if (Transform* found = FindPath(child, rest)) return found;
  }
  return nullptr;
}

}  // namespace

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  return FindPath(this, path);
}

}  // namespace Engine
