// Building object trees from scene-format JSON, and copying trees (Instantiate).
#include <algorithm>
#include <unordered_map>

#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/field_value.h"
#include "platform/engine/json_text.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/world_internal.h"

namespace Engine {

namespace {

// A reference field whose value is looked up after the whole build, since its target may stand
// later in the JSON.
struct PendingRef {
  Ref<Component> component;
  const FieldInfo* field;
  const nlohmann::json* value;  // inside the JSON being built, which outlives the build
  std::string where;
};

// The state shared by one build. References are searched only among these roots, so a path cannot
// reach an object outside the build, and on failure the same list tells what to destroy.
struct BuildContext {
  std::string origin;
  std::vector<GameObject*> roots;
  std::vector<PendingRef> refs;
};

std::string Describe(const nlohmann::json& value) {
  return DescribeJson(value, 80);
}

// The component's "fields", or null when it has none (looked up, not copied).
const nlohmann::json& FieldsOf(const nlohmann::json& component) {
  // A static null value, so that a reference can be returned without a copy; ApplyFields takes
  // null as nothing to do.
  static const nlohmann::json kNone;
  auto it = component.find("fields");
  return it == component.end() ? kNone : *it;
}

GameObject* CreateUnplaced(std::string name) {
  return World::Impl::CreateUnplaced(std::move(name));
}

void Link(GameObject* child, GameObject* parent) {
  Transform* t = child->transform();
  t->SetParent(parent->transform(), false);
}

void ApplyTransform(Transform* t, const nlohmann::json& json, const std::string& where) {
  if (json.is_null()) return;
  if (!json.is_object()) throw FormatError(where + ": \"transform\" must be an object: " + Describe(json));
  if (json.contains("position")) t->SetLocalPosition(Vector3FromJson(json["position"]));
  if (json.contains("rotation")) t->SetLocalRotation(QuaternionFromJson(json["rotation"]));
  if (json.contains("scale")) t->SetLocalScale(Vector3FromJson(json["scale"]));
}

// An unknown, read-only or refused field is logged and the rest still apply, while "fields" that
// is no object ends the whole build.
void ApplyFields(Component* c, const nlohmann::json& fields, BuildContext& ctx, const std::string& where) {
  if (fields.is_null()) return;
  if (!fields.is_object()) throw FormatError(where + ": \"fields\" must be an object: " + Describe(fields));
  const ComponentType& type = c->type();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* field = type.FindField(it.key());
    if (!field) {
      Log::Warning(where + ": " + type.name + " has no field \"" + it.key() + "\"");
      continue;
    }
    if (field->kind == FieldKind::ObjectRef) {
      ctx.refs.push_back(PendingRef{Ref<Component>(c), field, &it.value(), where + "." + it.key()});
      continue;
    }
    if (!field->set) {
      Log::Warning(where + ": field \"" + it.key() + "\" is read-only");
      continue;
    }
    try {
      field->set(*c, it.value());
    } catch (const HostError& e) {
      Log::Error(where + "." + it.key() + ": " + e.what());
    }
  }
}

// Builds an object with its components, then its children by recursion. path is for messages, as
// in "Car/Wheel"; level is 1 for a root. Wrong JSON shapes raise, while unknown layers and
// component types are logged and left out.
GameObject* BuildOne(const nlohmann::json& json, GameObject* parent, BuildContext& ctx,
                     const std::string& parentPath, int level) {
  if (!json.is_object())
    throw FormatError(ctx.origin + ": an object must be a JSON object: " + Describe(json));
  std::string name = json.contains("name") ? StringFromJson(json["name"]) : "GameObject";
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  std::string where = ctx.origin + ": " + path;
  GameObject* g = CreateUnplaced(name);
  // Attached to its parent or listed as a root right away, so that a later throw leaves no object
  // that the cleanup in BuildRoots cannot reach.
  if (parent) {
    Link(g, parent);
  } else {
    ctx.roots.push_back(g);
  }
  if (json.contains("active")) World::Impl::SetActiveSelfRaw(g, BoolFromJson(json["active"]));
  if (json.contains("tag")) g->SetTag(StringFromJson(json["tag"]));
  if (json.contains("layer")) {
    const auto& layer = json["layer"];
    if (layer.is_string()) {
      int index = LayerMask::NameToLayer(layer.get<std::string>());
      if (index < 0) {
        Log::Error(where + ": unknown layer \"" + layer.get<std::string>() + "\"");
      } else {
        g->SetLayer(index);
      }
    } else {
      g->SetLayer(IntFromJson(layer));
    }
  }
  if (json.contains("transform")) ApplyTransform(g->transform(), json["transform"], where);
  if (json.contains("components")) {
    const auto& components = json["components"];
    if (!components.is_array()) throw FormatError(where + ": \"components\" must be an array");
    for (const auto& cj : components) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        throw FormatError(where + ": a component needs a \"type\": " + Describe(cj));
      }
      std::string typeName = cj["type"].get<std::string>();
      // An object already has its transform, so the fields go to that one and no second is
      // created.
      if (typeName == "Engine.Transform") {
        ApplyFields(g->transform(), FieldsOf(cj), ctx, where);
        continue;
      }
      const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
      // A type that is known but has no create function is treated like an unknown one. The object
      // is still built, without this component and its fields.
      if (!type || !type->create) {
        Log::Error(where + ": the component type \"" + typeName + "\" is not registered; skipped");
        continue;
      }
      auto component = type->create();
      Component* c = component.get();
      World::Impl::AttachRaw(g, std::move(component), *type);
      if (cj.contains("enabled")) World::Impl::SetEnabledRaw(c, BoolFromJson(cj["enabled"]));
      ApplyFields(c, FieldsOf(cj), ctx, where);
    }
  }
  if (json.contains("children")) {
    const auto& children = json["children"];
    if (!children.is_array()) throw FormatError(where + ": \"children\" must be an array");
    // Each level of objects is two levels of JSON (the object and its "children").
    if (!children.empty() && 2 * (level + 1) > kMaxJsonDepth) {
      // For an object at level 3 the test compares 2 * 4 = 8 with the limit. Only its children are
      // dropped; the object itself stays.
      Log::Error(where + ": its children are " + JsonDepthReason() + "; skipped");
    } else {
      for (const auto& child : children) BuildOne(child, g, ctx, path, level + 1);
    }
  }
  return g;
}

// Finds the object or component a reference names. A JSON null is a valid empty reference and
// gives nullptr silently; a wrong shape, an unknown path or an unfitting target gives nullptr with
// an error in the log.
Object* ResolvePath(const nlohmann::json& ref, const FieldInfo& field, BuildContext& ctx,
                    const std::string& where) {
  if (ref.is_null()) return nullptr;
  if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
    Log::Error(where + ": a reference must be {\"ref\": path}: " + Describe(ref));
    return nullptr;
  }
  std::string path = ref["ref"].get<std::string>();
  // A view into path, which must stay alive and unchanged for head and tail. "/Car/Wheel" gives
  // head "Car" and tail "Wheel".
  std::string_view rest = path;
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  size_t slash = rest.find('/');
  std::string_view head = rest.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  GameObject* target = nullptr;
  for (GameObject* root : ctx.roots) {
    if (root->name() != head) continue;
    Transform* t = tail.empty() ? root->transform() : root->transform()->Find(tail);
    if (t) {
      target = t->gameObject();
      break;
    }
  }
  if (!target) {
    Log::Error(where + ": no object at \"" + path + "\"");
    return nullptr;
  }
  Object* result = nullptr;
  if (ref.contains("component") && ref["component"].is_string()) {
    std::string typeName = ref["component"].get<std::string>();
    if (typeName == "Engine.GameObject") {
      result = target;
    } else {
      result = target->GetComponent(typeName);
      if (!result) Log::Error(where + ": \"" + path + "\" has no component " + typeName);
    }
  } else if (field.accepts && field.accepts(target)) {
    result = target;
  } else if (field.accepts) {
    for (Component* c : target->components()) {
      if (field.accepts(c)) {
        result = c;
        break;
      }
    }
    if (!result) Log::Error(where + ": \"" + path + "\" has no component of type " + field.refType);
  }
  // Needed for a component named in the JSON, which exists but may be of a type the field cannot
  // hold.
  if (result && field.accepts && !field.accepts(result)) {
    Log::Error(where + ": \"" + path + "\" is not a " + field.refType);
    return nullptr;
  }
  return result;
}

// Runs once all roots of the build exist. A component that is gone or a field without a setter for
// references is passed over silently.
void ResolveRefs(BuildContext& ctx) {
  for (auto& pending : ctx.refs) {
    Component* c = pending.component.Get();
    if (!c || !(pending.field->setRefs || pending.field->setRefsFrom)) continue;
    std::vector<Object*> refs;
    const nlohmann::json& value = *pending.value;
    if (pending.field->isList) {
      if (!value.is_array()) {
        Log::Error(pending.where + ": a list of references must be an array");
        continue;
      }
      const std::string& member = pending.field->itemRef;
      // One entry per item, null where an item has no reference, so positions match the JSON
      // array: three items of which the second lacks the member give {a, null, c}.
      for (const auto& item : value) {
        if (member.empty()) {
          refs.push_back(ResolvePath(item, *pending.field, ctx, pending.where));
        } else if (!item.is_object()) {
          // The record itself is refused where its members are read.
          refs.push_back(nullptr);
        } else {
          auto at = item.find(member);
          refs.push_back(at == item.end()
                             ? nullptr
                             : ResolvePath(*at, *pending.field, ctx, pending.where + "." + member));
        }
      }
    } else {
      refs.push_back(ResolvePath(value, *pending.field, ctx, pending.where));
    }
    if (pending.field->setRefsFrom) {
      pending.field->setRefsFrom(*c, refs, value);
    } else {
      pending.field->setRefs(*c, refs);
    }
  }
}

// Works in three stages: build the trees, resolve references, then place the roots under the
// parent or in the scene. If building raises, the roots made so far are destroyed and the
// exception goes on to the caller.
std::vector<GameObject*> BuildRoots(const std::vector<const nlohmann::json*>& objects, int sceneHandle,
                                    Transform* parent, const std::string& origin) {
  BuildContext ctx;
  ctx.origin = origin;
  try {
    for (const nlohmann::json* json : objects) BuildOne(*json, nullptr, ctx, "", 1);
  } catch (...) {
    for (GameObject* root : ctx.roots) World::Current().impl().DestroyGameObjectNow(root);
    throw;
  }
  // Must come after the loop, as an object may refer to a root that follows it.
  ResolveRefs(ctx);
  auto& impl = World::Current().impl();
  for (GameObject* root : ctx.roots) {
    if (parent) {
      root->transform()->SetParent(parent, false);
    } else {
      impl.AddRoot(root, sceneHandle);
    }
  }
  return ctx.roots;
}

}  // namespace

std::vector<GameObject*> BuildObjects(const nlohmann::json& objects, int sceneHandle, Transform* parent,
                                      const std::string& origin) {
  if (!objects.is_array()) throw FormatError(origin + ": \"objects\" must be an array");
  std::vector<const nlohmann::json*> roots;
  roots.reserve(objects.size());
  for (const auto& json : objects) roots.push_back(&json);
  return BuildRoots(roots, sceneHandle, parent, origin);
}

GameObject* World::Impl::CreateUnplaced(std::string name) {
  GameObject* g = GameObject::Create(std::move(name));
  // Takes the object back out of the root list that Create put it in; AddRoot or SetParent places
  // it later.
  World::Current().impl().RemoveRoot(g);
  // Outside the hierarchy until placed: no callback runs while the tree is built.
  g->activeInHierarchy_ = false;
  return g;
}

// --- Instantiate ----------------------------------------------------------------------------

namespace {

class TreeMap final : public CloneMap {
 public:
  // Objects outside the copied tree map to themselves. A wheel that refers to its own car gets the
  // copied car, while a reference to a lamp elsewhere stays on that lamp.
  Object* Map(Object* original) const override {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
  std::unordered_map<const Object*, Object*> map;
};

// Copies the structure and the plain object state only. Component contents follow in CloneTree
// through pairs, once map knows the whole tree.
GameObject* CopyTree(const GameObject* source, GameObject* parent, TreeMap& map,
                     std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* g = CreateUnplaced(source->name());
  if (parent) Link(g, parent);
  World::Impl::SetActiveSelfRaw(g, source->activeSelf());
  g->SetLayer(source->layer());
  g->SetTag(source->tag());
  const Transform* st = source->transform();
  Transform* t = g->transform();
  t->SetLocalPosition(st->localPosition());
  t->SetLocalRotation(st->localRotation());
  t->SetLocalScale(st->localScale());
  map.map[source] = g;
  map.map[st] = t;
  for (Component* c : source->components()) {
    if (c == st) continue;
    const ComponentType& type = c->type();
    if (!type.create) {
      Log::Warning("Instantiate: the component " + type.className + " on \"" + source->name() +
                   "\" cannot be created; skipped");
      continue;
    }
    auto copy = type.create();
    Component* raw = copy.get();
    World::Impl::AttachRaw(g, std::move(copy), type);
    map.map[c] = raw;
    pairs.emplace_back(c, raw);
  }
  for (Transform* child : st->children()) CopyTree(child->gameObject(), g, map, pairs);
  return g;
}

// Puts a finished tree into the world. With keepWorld the pose arguments are world values and
// become the root's; without it they are ignored and the root's local values count from the new
// parent.
void Place(GameObject* root, Transform* parent, bool keepWorld, const Vector3& position,
           const Quaternion& rotation, const Vector3& scale) {
  auto& impl = World::Current().impl();
  if (parent) {
    root->transform()->SetParent(parent, false);
  } else {
    impl.AddRoot(root, impl.activeScene);
  }
  if (keepWorld) {
    root->transform()->SetRotation(rotation);
    root->transform()->SetPosition(position);
    // The wanted world scale is divided by the parent's: 2 under a parent scaled 4 gives a local
    // 0.5.
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
    // A parent axis scaled to zero has no fitting local value; 0 avoids a division by zero.
    auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    root->transform()->SetLocalScale(
        {safe(scale.x, parentScale.x), safe(scale.y, parentScale.y), safe(scale.z, parentScale.z)});
  }
  // Last, so that activation starts from the final parent and pose.
  impl.RefreshHierarchyState(root);
}

// The copy of an object tree, named "<name>(Clone)", its components' references remapped into
// the copy; not yet placed.
GameObject* CloneTree(const GameObject* original) {
  if (!original || !original->alive()) throw ArgumentError("The object you want to instantiate is null.");
  TreeMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* root = CopyTree(original, nullptr, map, pairs);
  root->SetName(original->name() + "(Clone)");
  // A second pass, because a component may refer to one that was copied after it.
  for (const auto& [source, copy] : pairs) {
    // Named copies: clang 14 cannot capture structured bindings in a lambda.
    const Component* from = source;
    Component* to = copy;
    Guarded(to, "CloneFrom", [&] { to->CloneFrom(*from, map); });
  }
  return root;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  GameObject* root = CloneTree(original);
  const Transform* st = original->transform();
  // Without a parent the world pose is kept whatever the argument says, so copying a nested object
  // to the top level leaves the copy where the original stands.
  bool keepWorld = parent == nullptr || worldPositionStays;
  Place(root, parent, keepWorld, st->position(), st->rotation(), st->lossyScale());
  return root;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* root = CloneTree(original);
  // position and rotation are world values even under a parent; the scale is the original's world
  // scale.
  Place(root, parent, true, position, rotation, original->transform()->lossyScale());
  return root;
}

namespace {

GameObject* BuildTemplate(const ObjectTemplate& original) {
  auto& impl = World::Current().impl();
  // Built unplaced in the active scene's handle; Place puts it where it belongs.
  std::vector<GameObject*> roots =
      BuildRoots({&original.root()}, impl.activeScene, nullptr, "template " + original.path());
  GameObject* root = roots.front();
  // BuildRoots lists a root without a parent in the active scene; this undoes that until Place
  // decides.
  impl.RemoveRoot(root);
  // Renamed after the references are resolved, because their paths start with the root's own name.
  root->SetName(root->name() + "(Clone)");
  return root;
}

}  // namespace

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent, bool worldPositionStays) {
  GameObject* root = BuildTemplate(original);
  Transform* t = root->transform();
  // The unplaced root has no parent, so its local values are world values as well.
  Place(root, parent, parent == nullptr || worldPositionStays, t->localPosition(), t->localRotation(),
        t->localScale());
  return root;
}

GameObject* Instantiate(const ObjectTemplate& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* root = BuildTemplate(original);
  Place(root, parent, true, position, rotation, root->transform()->localScale());
  return root;
}

Component* CorrespondingComponent(const Component* original, const GameObject* copy) {
  if (!original || !copy) return nullptr;
  std::vector<Component*> from = original->gameObject()->components();
  std::vector<Component*> to = copy->components();
  // Matches by position in the component lists, so the copy must hold the same components in the
  // same order. An original on a child object has to be paired with the copy of that child, not
  // with the copied root.
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i] == original) return to[i];
  }
  return nullptr;
}

}  // namespace Engine
