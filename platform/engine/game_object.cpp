/*
 * Creates game objects, attaches components to them and finds both again. Create hands the owning
 * pointer to the world's slots, while the object itself owns its components. Lookups by registry
 * name turn the name into a Matcher and then share their walks with the template versions in the
 * header; these walks pass over destroyed components. Searches across scenes go through
 * VisitLoaded, which visits active objects from the roots down until the visitor answers true.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world_internal.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Defined here because destroying the component list needs the complete Component class, which the
// header only forward-declares.
GameObject::~GameObject() = default;

// The world takes ownership before anything else happens, so only raw pointers are used
// afterwards. The Transform is wired by hand instead of through Attach: it is marked awoken and
// started at once, as no Awake call is made for it. Both active flags are set last, after the
// object has become a root of the active scene.
GameObject* GameObject::Create(std::string name) {
  auto& impl = World::Current().impl();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  impl.slots[g->slot()].owned = std::move(owned);
  auto transform = std::make_unique<Transform>();
  Transform* t = transform.get();
  t->gameObject_ = g;
  t->type_ = &TypeOf<Transform>();
  t->awoken_ = true;
  t->started_ = true;
  g->transform_ = t;
  g->components_.push_back(std::move(transform));
  impl.OnAttached(t);
  impl.AddRoot(g, impl.activeScene);
  g->activeInHierarchy_ = true;
  t->activeAndEnabled_ = true;
  return g;
}

// A destroyed object reports handle 0 even though scene_ keeps its value.
Scene GameObject::scene() const {
  return Scene(destroyed_ ? 0 : scene_);
}

// Setting the current value again returns early, so it triggers no second round of activation
// callbacks.
void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  World::Current().impl().RefreshHierarchyState(this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw ArgumentError(
        "A game object can only be in one layer. The layer needs to be in the range [0...31]: " +
        std::to_string(layer));
  }
  layer_ = layer;
}

// The component is fully linked and stored before Awake runs, so Awake can already find it through
// its game object. On an inactive object neither Awake nor enabling happens here, and awoken_ is
// not set.
void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  if (destroyed_) throw InvalidOperationError("AddComponent on a destroyed game object \"" + name_ + "\"");
  Component* c = component.get();
  c->gameObject_ = this;
  c->type_ = &type;
  components_.push_back(std::move(component));
  auto& impl = World::Current().impl();
  impl.OnAttached(c);
  if (activeInHierarchy_) {
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
    // Awake may have destroyed the component or deactivated the object, so both are checked again
    // before enabling.
    if (c->alive() && activeInHierarchy_) impl.EnableComponent(c);
  }
}

// Failures are logged and answered with nullptr instead of raised. The raw pointer is taken before
// the move, which leaves the unique_ptr empty.
Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type || !type->create) {
    Log::Error("AddComponent: the component type \"" + std::string(typeName) +
               (type ? "\" cannot be created" : "\" is not registered"));
    return nullptr;
  }
  if (type == &TypeOf<Transform>()) {
    Log::Error("AddComponent: a game object has exactly one Transform");
    return nullptr;
  }
  auto component = type->create();
  Component* raw = component.get();
  Attach(std::move(component), *type);
  return raw;
}

namespace {

// An unregistered name gives a null matcher, which the walks below answer with nullptr or an empty
// list, without logging.
GameObject::Matcher MatcherOf(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  return type ? type->isInstance : nullptr;
}

}  // namespace

Component* GameObject::FindComponent(Matcher match) const {
  if (!match) return nullptr;
  for (const auto& c : components_) {
    if (c->alive() && match(c.get())) return c.get();
  }
  return nullptr;
}

// Depth first, the object itself before its children. Unless includeInactive is set, an inactive
// object ends the search of its whole subtree.
Component* GameObject::FindInChildren(Matcher match, bool includeInactive) const {
  if (!match) return nullptr;
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = FindComponent(match)) return c;
  for (Transform* child : transform_->children()) {
    if (Component* c = child->gameObject()->FindInChildren(match, includeInactive)) return c;
  }
  return nullptr;
}

Component* GameObject::FindInParent(Matcher match, bool includeInactive) const {
  if (!match) return nullptr;
  for (const Transform* t = transform_; t; t = t->parent()) {
    const GameObject* g = t->gameObject();
    // Skips this object but keeps climbing, because an inactive object can still have an active
    // ancestor.
    if (!includeInactive && !g->activeInHierarchy_) continue;
    if (Component* c = g->FindComponent(match)) return c;
  }
  return nullptr;
}

// Without children, includeInactive has no effect: the object's own components are listed even
// when it is inactive. With children, the order is the object first, then each child's subtree in
// turn.
std::vector<Component*> GameObject::CollectComponents(Matcher match, bool children,
                                                      bool includeInactive) const {
  std::vector<Component*> out;
  if (!match) return out;
  if (children && !includeInactive && !activeInHierarchy_) return out;
  for (const auto& c : components_) {
    if (c->alive() && match(c.get())) out.push_back(c.get());
  }
  if (children) {
    for (Transform* child : transform_->children()) {
      auto more = child->gameObject()->CollectComponents(match, true, includeInactive);
      out.insert(out.end(), more.begin(), more.end());
    }
  }
  return out;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  return FindComponent(MatcherOf(typeName));
}
Component* GameObject::GetComponentInChildren(std::string_view typeName, bool includeInactive) const {
  return FindInChildren(MatcherOf(typeName), includeInactive);
}
Component* GameObject::GetComponentInParent(std::string_view typeName, bool includeInactive) const {
  return FindInParent(MatcherOf(typeName), includeInactive);
}
std::vector<Component*> GameObject::GetComponents(std::string_view typeName) const {
  return CollectComponents(MatcherOf(typeName), false, false);
}
std::vector<Component*> GameObject::GetComponentsInChildren(std::string_view typeName,
                                                            bool includeInactive) const {
  return CollectComponents(MatcherOf(typeName), true, includeInactive);
}

int GameObject::SendMessage(std::string_view methodName) {
  if (!activeInHierarchy_ || !alive()) return 0;
  int received = 0;
  // Over a snapshot of handles: a receiver may add or destroy components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : components_) {
    if (c->alive() && c->type().FindMethod(methodName)) receivers.emplace_back(c.get());
  }
  for (const auto& ref : receivers) {
    Component* c = ref.Get();
    // An earlier receiver may have destroyed this one since the snapshot; it is then skipped and
    // not counted.
    if (!c || !c->alive()) continue;
    if (const MethodInfo* m = c->type().FindMethod(methodName)) {
      ++received;
      // An exception from the method leaves the loop, so the remaining receivers are not called.
      m->invoke(*c);
    }
  }
  if (received == 0) {
    Log::Warning("SendMessage " + std::string(methodName) + " has no receiver on \"" + name_ + "\"");
  }
  return received;
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  for (const auto& c : components_) {
    if (c->alive()) out.push_back(c.get());
  }
  return out;
}

namespace {

// Empty parts are dropped, so "/A//B/" gives A and B. The views point into the given path and must
// not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Parent before children, stopping at the first true. An inactive object hides its subtree. The
// visitor is passed by reference so that one instance serves the whole walk.
template <class F>
bool VisitActive(GameObject* g, F& visit) {
  if (!g->activeInHierarchy()) return false;
  if (visit(g)) return true;
  for (Transform* child : g->transform()->children()) {
    if (VisitActive(child->gameObject(), visit)) return true;
  }
  return false;
}

// Visits the scenes in order, then the survivors. The root lists are copied so that a change to
// them cannot disturb the loop, and a true answer ends the whole search, not just the current
// scene.
template <class F>
void VisitLoaded(F visit) {
  auto& impl = World::Current().impl();
  for (auto& scene : impl.scenes) {
    for (GameObject* root : std::vector<GameObject*>(scene.roots)) {
      if (VisitActive(root, visit)) return;
    }
  }
  for (GameObject* root : std::vector<GameObject*>(impl.survivors.roots)) {
    if (VisitActive(root, visit)) return;
  }
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
  std::vector<std::string_view> parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  GameObject* found = nullptr;
  VisitLoaded([&](GameObject* g) {
    if (g->name() != parts.back()) return false;
    // Walk up: each earlier part names the next parent.
    const Transform* t = g->transform();
    // Starts at the second last part and counts down to 0. For "A/B/C" the object is named C, its
    // parent must be B and the next parent A.
    for (size_t i = parts.size() - 1; i-- > 0;) {
      t = t->parent();
      if (!t || t->gameObject()->name() != parts[i]) return false;
    }
    // After the loop t stands at the object matching the first part, which must be a root when the
    // path began with a slash.
    if (anchored && t->parent()) return false;
    found = g;
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  VisitLoaded([&](GameObject* g) {
    if (g->tag() != tag) return false;
    found = g;
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitLoaded([&](GameObject* g) {
    if (g->tag() == tag) out.push_back(g);
    // Answering false keeps the walk going, so all active objects are checked.
    return false;
  });
  return out;
}

}  // namespace Engine
