/*
 * Turns a list of corner entries and the tool object's child points into the ordered points,
 * handles and segment densities of a BezierPath. Create first checks everything on a copy and
 * refuses without a change; only then does it store the bound ends, delete other children, add
 * corner points and rebuild the path. The FieldValue functions at the end carry the entries in and
 * out of serialized data. There the end points travel as a list of references and the other
 * members as JSON items, matched by index.
 */
#include "world/path_helper.h"

#include <map>
#include <set>

#include "core/vector3_extension.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/waypoints/bezier_path.h"

using Engine::Transform;
using Engine::Vector3;

const char* const PathHelper::kCopiedEndWarning =
    "傻孩子是不是复制错了，这个点不是在这里啊，没事，爸爸帮你自动处理了";

namespace {

// Items indexes this table by the enum value, so each row must stay at the position equal to its
// number.
const std::vector<std::pair<std::string, int>> kTypeNames = {
    {"水平", 0}, {"垂直", 1}, {"直线", 2}, {"曲线", 3}};

std::string EntryName(size_t i) {
  return "拐点数据[" + std::to_string(i) + "]";
}

// Looks only at immediate children and returns the first match, or null when there is none.
Transform* DirectChild(const Transform* parent, const std::string& name) {
  for (Transform* child : parent->children()) {
    if (child->gameObject()->name() == name) return child;
  }
  return nullptr;
}

// A new point object under the tool, with its two handles at the point.
Transform* NewPoint(Transform* parent) {
  // A placeholder name; Create gives each point its final name once the order is known.
  Engine::GameObject* point = Engine::GameObject::Create("GameObject");
  point->transform()->SetParent(parent, false);
  for (const char* handle : {"Left", "Right"}) {
    Engine::GameObject* h = Engine::GameObject::Create(handle);
    h->transform()->SetParent(point->transform(), false);
  }
  return point->transform();
}

}  // namespace

bool PathHelper::Create() {
  Transform* self = transform();
  const std::string who = "PathHelper \"" + name() + "\": ";
  auto refuse = [&who](const std::string& why) {
    Engine::Log::Error(who + why + "; nothing changed");
    return false;
  };
  // Worked on as a copy: a refused run leaves the entries as they were.
  std::vector<Data> entries = 拐点数据;
  // An empty list counts as one default entry, whose unbound end becomes the last child.
  if (entries.empty()) entries.push_back(Data{});
  const int n = static_cast<int>(entries.size());
  const int c = self->childCount();
  if (c == 0) return refuse("the start point (the first child) is missing");
  Transform* start = self->GetChild(0);
  auto* path = gameObject()->GetComponent<Engine::BezierPath>();
  if (!path) return refuse("the object has no Engine.BezierPath");

  // Bind the end points; the entries change only once every check has passed.
  std::vector<Transform*> ends(static_cast<size_t>(n));
  std::map<const Transform*, size_t> owner;
  for (size_t i = 0; i < ends.size(); ++i) {
    Transform* end = entries[i].end.Get();
    if (!end) {
      // Unbound ends are taken from the last n children in order. With 5 children and 2 entries,
      // entries 0 and 1 get children 3 and 4. With 2 children and 2 entries, entry 0 would get
      // child 0, the start point, and is refused.
      int index = c - n + static_cast<int>(i);
      if (index < 1)
        return refuse(EntryName(i) + " has no end point: child " + std::to_string(index) +
                      " is not an end point");
      end = self->GetChild(index);
    } else if (end->parent() != self) {
      // The end belongs to another parent, as after copying the tool, so the tool's own child of
      // the same name takes its place.
      Engine::Log::Warning(kCopiedEndWarning);
      std::string wanted = end->gameObject()->name();
      end = DirectChild(self, wanted);
      if (!end) return refuse(EntryName(i) + " has no end point: no child named \"" + wanted + "\"");
    }
    if (end == start) return refuse(EntryName(i) + " ends at the start point");
    // An end may close only one entry. On a duplicate, emplace leaves the map alone and returns
    // the earlier entry, which the message names.
    auto [at, fresh] = owner.emplace(end, i);
    if (!fresh)
      return refuse(EntryName(i) + " ends at \"" + end->gameObject()->name() + "\" like " +
                    EntryName(at->second));
    ends[i] = end;
  }
  // The layout of a curve reads the end after its own, so this check also keeps ends[i + 1] in
  // range.
  if (entries.back().拐弯类型 == Type::曲线)
    return refuse(EntryName(ends.size() - 1) + " is a curve and has no next point");
  std::vector<Transform*> kept{start};
  kept.insert(kept.end(), ends.begin(), ends.end());
  for (Transform* point : kept) {
    for (const char* handle : {"Left", "Right"}) {
      // The steps below use both handles of the kept points without a null check.
      if (!DirectChild(point, handle)) {
        return refuse("the point \"" + point->gameObject()->name() + "\" has no child \"" + handle + "\"");
      }
    }
  }

  // Storing the bound ends lets a later run find the same points, although the corners added below
  // change the child count used for unbound entries.
  for (size_t i = 0; i < ends.size(); ++i) entries[i].end = Engine::Ref<Transform>(ends[i]);
  拐点数据 = entries;

  // Clean the children: collected first, so that a deletion does not move the walk.
  std::set<const Transform*> keep(kept.begin(), kept.end());
  std::vector<Engine::GameObject*> doomed;
  for (Transform* child : self->children()) {
    if (!keep.count(child)) doomed.push_back(child->gameObject());
  }
  // Immediate deletion takes corners of an earlier run out of the child list before new points are
  // added and ordered.
  for (Engine::GameObject* g : doomed) Engine::DestroyImmediate(g);
  for (Transform* point : kept) {
    // Clears handle offsets left by an earlier layout, since a straight entry sets none itself.
    DirectChild(point, "Left")->SetLocalPosition(Vector3::zero);
    DirectChild(point, "Right")->SetLocalPosition(Vector3::zero);
  }

  // Lay out: the final order of the children and the densities assigned to segments.
  std::vector<Transform*> order{start};
  std::map<size_t, float> densities;
  Transform* previous = start;
  for (size_t i = 0; i < ends.size(); ++i) {
    const Data& entry = 拐点数据[i];
    Transform* end = ends[i];
    const Vector3 p = previous->position();
    const Vector3 e = end->position();
    const float dx = e.x > p.x ? 1.0f : -1.0f;
    const float dz = e.z > p.z ? 1.0f : -1.0f;
    // The index of the previous point, which is also the index of the segment leaving it.
    const size_t k = order.size() - 1;
    if (entry.拐弯类型 == Type::水平 || entry.拐弯类型 == Type::垂直) {
      Transform* a = NewPoint(self);
      Transform* b = NewPoint(self);
      // Goes along x first, then z. From (0,0,0) to (10,0,10) with 拐点间距 2, a is (8,0,0) and b is
      // (10,0,2). The two inner handles point at the corner (10,0,0), and 拐点平滑度 is their length.
      if (entry.拐弯类型 == Type::水平) {
        a->SetPosition(Vector3Extension::NewX(p, e.x - dx * entry.拐点间距));
        b->SetPosition(Vector3Extension::NewZ(e, p.z + dz * entry.拐点间距));
        DirectChild(a, "Right")->SetLocalPosition({dx * entry.拐点平滑度, 0.0f, 0.0f});
        DirectChild(b, "Left")->SetLocalPosition({0.0f, 0.0f, -dz * entry.拐点平滑度});
      } else {
        // The same with the axes exchanged, z first: for those numbers a is (0,0,8) and b is
        // (2,0,10).
        a->SetPosition(Vector3Extension::NewZ(p, e.z - dz * entry.拐点间距));
        b->SetPosition(Vector3Extension::NewX(e, p.x + dx * entry.拐点间距));
        DirectChild(a, "Right")->SetLocalPosition({0.0f, 0.0f, dz * entry.拐点平滑度});
        DirectChild(b, "Left")->SetLocalPosition({-dx * entry.拐点平滑度, 0.0f, 0.0f});
      }
      // Segment k runs from the previous point to a, so k + 1 is the corner piece from a to b. The
      // straight pieces on both sides keep the default density.
      densities[k + 1] = entry.拐点间距 * 0.5f;
      order.push_back(a);
      order.push_back(b);
    } else {
      if (entry.拐弯类型 == Type::曲线) {
        const Vector3 next = ends[i + 1]->position();
        // The handles lie parallel to the line from the previous end to the next one, which makes
        // the path pass through smoothly. With p (0,0,0), e (5,0,5), next (10,0,0) and 拐点间距 2,
        // they land at (3,0,5) and (7,0,5).
        const Vector3 d = (next - p).normalized();
        DirectChild(end, "Left")->SetPosition(e - d * entry.拐点间距);
        DirectChild(end, "Right")->SetPosition(e + d * entry.拐点间距);
      }
      // These kinds add no points, so the segment to the end is k itself. Here 拐点平滑度 serves as its
      // density, not as a handle length.
      densities[k] = entry.拐点平滑度;
    }
    order.push_back(end);
    previous = end;
  }

  // New points were added behind the existing children, so each point is moved to its place along
  // the path before the rebuild.
  for (size_t j = 0; j < order.size(); ++j) order[j]->SetSiblingIndex(static_cast<int>(j));
  path->segmentDensities.assign(order.size(), path->defaultDensity);
  for (const auto& [segment, density] : densities) path->segmentDensities[segment] = density;
  path->Rebuild();
  path->useSegmentDensities = true;
  for (size_t j = 0; j < order.size(); ++j) order[j]->gameObject()->SetName("Waypoint " + std::to_string(j));
  return true;
}

namespace Engine {

FieldInfo FieldValue<std::vector<PathHelper::Data>>::Describe(std::string name) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = FieldKind::ObjectRef;
  f.isList = true;
  f.refType = "Engine.Transform";
  f.accepts = [](const Object* o) { return dynamic_cast<const Transform*>(o) != nullptr; };
  return f;
}

std::vector<Object*> FieldValue<std::vector<PathHelper::Data>>::GetRefs(
    const std::vector<PathHelper::Data>& entries) {
  std::vector<Object*> out;
  // Null ends keep their slot, so that reference i still belongs to entry i.
  for (const auto& entry : entries) out.push_back(entry.end.Get());
  return out;
}

void FieldValue<std::vector<PathHelper::Data>>::SetRefs(std::vector<PathHelper::Data>& entries,
                                                        const std::vector<Object*>& refs) {
  // The list keeps its length: entries without a reference, or with one that is not a Transform,
  // get a null end, and surplus references are ignored.
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i].end = Ref<Transform>(i < refs.size() ? dynamic_cast<Transform*>(refs[i]) : nullptr);
}

nlohmann::json FieldValue<std::vector<PathHelper::Data>>::Items(
    const std::vector<PathHelper::Data>& entries) {
  nlohmann::json items = nlohmann::json::array();
  for (const auto& entry : entries) {
    nlohmann::json item = nlohmann::json::object();
    item["拐弯类型"] = kTypeNames[static_cast<size_t>(entry.拐弯类型)].first;
    item["拐点间距"] = entry.拐点间距;
    item["拐点平滑度"] = entry.拐点平滑度;
    items.push_back(std::move(item));
  }
  return items;
}

// The items decide how many entries there are; anything but an array leaves the list empty.
void FieldValue<std::vector<PathHelper::Data>>::SetRefsFrom(std::vector<PathHelper::Data>& entries,
                                                            const std::vector<Object*>& refs,
                                                            const nlohmann::json& items) {
  entries.clear();
  if (!items.is_array()) return;
  for (size_t i = 0; i < items.size(); ++i) {
    const nlohmann::json& item = items[i];
    PathHelper::Data entry;
    if (!item.is_object()) {
      Log::Error("PathHelper." + EntryName(i) + " must be an object of its members: " + item.dump());
      // A default entry fills the slot, so later items still match their references.
      entries.push_back(entry);
      continue;
    }
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& key = it.key();
      // Errors are caught per member: a bad value is logged and keeps its default while the other
      // members are still read.
      try {
        if (key == "拐弯类型") {
          int type = EnumFromJson(kTypeNames, it.value(), key);
          // A number outside 0 to 3 would make Items read past the name table.
          if (type < 0 || type > 3) throw FormatError("No member " + std::to_string(type) + " of 拐弯类型");
          entry.拐弯类型 = static_cast<PathHelper::Type>(type);
        } else if (key == "拐点间距") {
          entry.拐点间距 = FloatFromJson(it.value());
        } else if (key == "拐点平滑度") {
          entry.拐点平滑度 = FloatFromJson(it.value());
        } else if (key != "end") {
          // The key end is passed over without a warning, because end points arrive through refs.
          Log::Warning("PathHelper." + EntryName(i) + " has no member \"" + key + "\"");
        }
      } catch (const HostError& e) {
        Log::Error("PathHelper." + EntryName(i) + "." + key + ": " + e.what());
      }
    }
    if (i < refs.size()) entry.end = Ref<Transform>(dynamic_cast<Transform*>(refs[i]));
    entries.push_back(entry);
  }
}

}  // namespace Engine
