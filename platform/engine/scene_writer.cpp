/*
 * Turns live object trees into scene JSON, then renders that JSON in one fixed text layout.
 * WriteSceneFile lets a Writer build the value, has Append render it and passes the finished
 * string to WriteFileWhole, so an exception from either earlier step leaves the file untouched.
 * The Writer goes through the trees depth first with a slash-joined path for its error messages,
 * and checks references against the same root list that it writes. Insertion-ordered JSON is used
 * for the result because key order is part of the form.
 */
#include "platform/engine/scene_writer.h"

#include <charconv>
#include <cmath>
#include <set>

#include "platform/engine/component_type.h"
#include "platform/engine/errors.h"
#include "platform/engine/field_value.h"
#include "platform/engine/file_commit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/transform.h"

namespace Engine {

namespace {

using Ordered = nlohmann::ordered_json;

// Field values arrive in nlohmann::json, which sorts object keys, so keys inside a field value
// come out alphabetically. Unsigned is tested before integer because is_number_integer is true for
// both, and a value above the int64_t maximum would not survive the signed read.
Ordered ToOrdered(const nlohmann::json& value) {
  if (value.is_object()) {
    Ordered out = Ordered::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = ToOrdered(it.value());
    return out;
  }
  if (value.is_array()) {
    Ordered out = Ordered::array();
    for (const auto& item : value) out.push_back(ToOrdered(item));
    return out;
  }
  if (value.is_number_float()) return value.get<double>();
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) return value.get<std::string>();
  return nullptr;
}

// Compares without tolerance: a position differing from zero by 1e-7 is still written, not dropped
// as a default.
bool Exactly(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Keeps a reference to the caller's vector, which must outlive the Writer. rootSet_ answers
// quickly whether a tree is being written, while roots_ keeps the order on which the output and
// Resolve depend.
class Writer {
 public:
  explicit Writer(const std::vector<GameObject*>& roots) : roots_(roots) {
    for (GameObject* root : roots) {
      if (!root || !root->alive()) throw FormatError("A scene to write holds an object that is gone");
      rootSet_.insert(root);
    }
  }

  Ordered Scene() {
    Ordered objects = Ordered::array();
    for (GameObject* root : roots_) objects.push_back(Object(root, root->name()));
    Ordered scene = Ordered::object();
    scene["objects"] = std::move(objects);
    return scene;
  }

 private:
  // The path serves error messages only; Ref builds its own path from the parent chain.
  Ordered Object(const GameObject* g, const std::string& path) {
    Ordered out = Ordered::object();
    out["name"] = g->name();
    if (!g->activeSelf()) out["active"] = false;
    if (g->layer() != 0) {
      std::string layerName = LayerMask::LayerToName(g->layer());
      // The name is used only if it maps back to the same number. With "UI" naming layer 5 and
      // layer 3 unnamed, layer 5 is written as "UI" and layer 3 as the number 3.
      if (!layerName.empty() && LayerMask::NameToLayer(layerName) == g->layer()) {
        out["layer"] = layerName;
      } else {
        out["layer"] = g->layer();
      }
    }
    if (g->tag() != "Untagged") out["tag"] = g->tag();
    const Transform* t = g->transform();
    Ordered placement = Ordered::object();
    if (!Exactly(t->localPosition(), Vector3::zero))
      placement["position"] = ToOrdered(ToJson(t->localPosition()));
    Quaternion q = t->localRotation();
    // Only the exact identity is left out; (0, 0, 0, -1) turns nothing either but is written.
    if (!(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f))
      placement["rotation"] = ToOrdered(ToJson(q));
    if (!Exactly(t->localScale(), Vector3::one)) placement["scale"] = ToOrdered(ToJson(t->localScale()));
    if (!placement.empty()) out["transform"] = std::move(placement);
    Ordered components = Ordered::array();
    for (const Component* c : g->components()) {
      if (c == t || !c->alive()) continue;
      components.push_back(ComponentJson(*c, path));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Ordered children = Ordered::array();
    for (const Transform* child : t->children()) {
      const GameObject* cg = child->gameObject();
      if (cg->alive()) children.push_back(Object(cg, path + "/" + cg->name()));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return out;
  }

  Ordered ComponentJson(const Component& c, const std::string& path) {
    const ComponentType& type = c.type();
    // A type that has a name but no create function is refused as well.
    if (type.name.empty() || !type.create) {
      throw FormatError(path + ": the component " + type.className +
                        " has no registry name and cannot be written");
    }
    Ordered out = Ordered::object();
    out["type"] = type.name;
    if (!c.enabled()) out["enabled"] = false;
    Ordered fields = Ordered::object();
    for (const FieldInfo& field : type.fields) {
      std::string where = path + ": " + type.name + "." + field.name;
      // Reference fields need only getRefs. Other fields need both a getter and a setter, so a
      // read-only value is left out instead of raising.
      if (field.kind == FieldKind::ObjectRef) {
        if (!field.getRefs) continue;
        fields[field.name] = RefField(c, field, where);
      } else if (field.get && field.set) {
        fields[field.name] = ToOrdered(field.get(c));
      }
    }
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
  }

  // In a list, refs[i] belongs with items[i], which holds the entry's other data. With itemRef
  // set, the reference goes into the item under that key; without it, the two are merged into one
  // object, such as a listener's ref, component and method.
  Ordered RefField(const Component& c, const FieldInfo& field, const std::string& where) {
    std::vector<Engine::Object*> refs = field.getRefs(c);
    if (!field.isList) return refs.empty() ? Ordered(nullptr) : Ref(refs.front(), where);
    Ordered list = Ordered::array();
    nlohmann::json items = field.getItems ? field.getItems(c) : nlohmann::json();
    for (size_t i = 0; i < refs.size(); ++i) {
      Ordered ref = Ref(refs[i], where);
      // Entries without item data are written as they are, null included, so that later entries
      // keep their positions in the list.
      if (!items.is_array() || i >= items.size()) {
        list.push_back(std::move(ref));
        continue;
      }
      Ordered item = ToOrdered(items[i]);
      if (!field.itemRef.empty()) {
        item[field.itemRef] = std::move(ref);
      } else {
        // A listener whose component is gone does nothing; it is not written.
        if (ref.is_null()) continue;
        // Copying the item into the reference, not the other way round, puts "ref" and "component"
        // ahead of the item's own keys.
        for (auto it = item.begin(); it != item.end(); ++it) ref[it.key()] = it.value();
        item = std::move(ref);
      }
      list.push_back(std::move(item));
    }
    return list;
  }

  Ordered Ref(Engine::Object* o, const std::string& where) {
    if (!o) return nullptr;
    auto* g = dynamic_cast<GameObject*>(o);
    auto* component = dynamic_cast<Component*>(o);
    if (component) {
      // The component's own state is tested before its object is asked for: it can be gone while
      // the object lives on.
      if (!component->alive()) return nullptr;
      g = component->gameObject();
    }
    if (g && !g->alive()) return nullptr;
    if (!g) throw FormatError(where + ": the reference is neither an object nor a component");
    // The topmost ancestor itself must be among the roots, so a reference into a listed object
    // that still has a parent raises here.
    const GameObject* root = g->transform()->root()->gameObject();
    if (!rootSet_.count(root))
      throw FormatError(where + ": \"" + g->name() + "\" lies outside the scene written");
    std::string path = g->name();
    for (const Transform* up = g->transform()->parent(); up; up = up->parent())
      path = up->gameObject()->name() + "/" + path;
    // Two children "Twin" under "Root" share the path "Root/Twin", and only the one that Resolve
    // reaches can be referenced. A root named "A/B" fails too, because Resolve looks for a root
    // named "A".
    if (Resolve(path) != g) {
      throw FormatError(where + ": the path \"" + path +
                        "\" reaches another object (names repeat or hold \"/\")");
    }
    Ordered out = Ordered::object();
    out["ref"] = path;
    if (!component) {
      out["component"] = "Engine.GameObject";
    } else {
      const std::string& typeName = component->type().name;
      if (typeName.empty() || g->GetComponent(typeName) != component) {
        throw FormatError(where + ": the component " + component->type().className + " on \"" + path +
                          "\" is not the first of its type");
      }
      out["component"] = typeName;
    }
    return out;
  }

  // The object that the loader finds at the path (the first root of that name that has it).
  const GameObject* Resolve(const std::string& path) const {
    // "Root/Child/Leaf" splits into "Root" and "Child/Leaf". Without a slash, npos makes substr
    // take the whole string and the tail stays empty.
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    std::string tail = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (const GameObject* root : roots_) {
      if (root->name() != head) continue;
      const Transform* t = tail.empty() ? root->transform() : root->transform()->Find(tail);
      // A root with the right name but without the tail does not end the search; a later root of
      // that name may have it.
      if (t) return t->gameObject();
    }
    return nullptr;
  }

  const std::vector<GameObject*>& roots_;
  std::set<const GameObject*> rootSet_;
};

void AppendNumber(std::string& out, const Ordered& value) {
  if (value.is_number_unsigned()) {
    out += std::to_string(value.get<uint64_t>());
    return;
  }
  if (value.is_number_integer()) {
    out += std::to_string(value.get<int64_t>());
    return;
  }
  double d = value.get<double>();
  if (!std::isfinite(d)) throw FormatError("A scene cannot hold the number " + std::to_string(d));
  // 64 characters are enough for each form below, so the error code in r is not consulted.
  char buffer[64];
  std::to_chars_result r;
  // The limit keeps the cast to int64_t in range and the digits exact. 6.0 becomes 6, while 1e20
  // falls through and is written as 1e+20.
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    // -0 is written as 0: both load as zero.
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(d));
  } else if (static_cast<double>(static_cast<float>(d)) == d) {
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d));
  } else {
    r = std::to_chars(buffer, buffer + sizeof buffer, d);
  }
  out.append(buffer, r.ptr);
}

// The indent counts nesting levels of two spaces each. The opening bracket goes on the current
// line, after the key if there is one; only the contents and the closing bracket are indented.
void Append(std::string& out, const Ordered& value, int indent) {
  auto newline = [&out](int level) {
    out += '\n';
    out.append(static_cast<size_t>(level) * 2, ' ');
  };
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      newline(indent + 1);
      // Dumping the key as a JSON string escapes quotes and control characters. Non-ASCII text
      // stays as UTF-8, and invalid UTF-8 raises nlohmann's own exception, not a FormatError.
      out += Ordered(it.key()).dump(-1, ' ', false, Ordered::error_handler_t::strict);
      out += ": ";
      Append(out, it.value(), indent + 1);
    }
    newline(indent);
    out += '}';
  } else if (value.is_array()) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    bool numbers = true;
    // A single item that is not a number puts each item on its own line, so [[1, 2], [3, 4]] gives
    // one line per inner array.
    for (const auto& item : value) numbers = numbers && item.is_number();
    out += '[';
    bool first = true;
    for (const auto& item : value) {
      if (!first) out += numbers ? ", " : ",";
      first = false;
      if (!numbers) newline(indent + 1);
      Append(out, item, indent + 1);
    }
    if (!numbers) newline(indent);
    out += ']';
  } else if (value.is_number()) {
    AppendNumber(out, value);
  } else {
    out += value.dump(-1, ' ', false, Ordered::error_handler_t::strict);
  }
}

}  // namespace

nlohmann::ordered_json SceneJson(const std::vector<GameObject*>& roots) {
  return Writer(roots).Scene();
}

std::string CanonicalJsonText(const nlohmann::ordered_json& value) {
  std::string out;
  Append(out, value, 0);
  out += '\n';
  return out;
}

void WriteSceneFile(const std::filesystem::path& file, const std::vector<GameObject*>& roots) {
  std::string text = CanonicalJsonText(SceneJson(roots));
  WriteFileWhole(file, text);
}

}  // namespace Engine
