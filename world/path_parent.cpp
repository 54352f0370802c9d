/*
 * Turns the transform tree under an object into a two-level map of path lists and answers lookups
 * from that map alone. Awake fills the map by the type set at that moment, while GetPath and
 * ToIdsCount branch on the type at the time of the call. After a change of type or tree, Awake has
 * to run again before lookups match it.
 */
#include "world/path_parent.h"

#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace GameLogic {

namespace {

PathParent::PathList PathsBelow(const Engine::Transform* t) {
  PathParent::PathList out;
  for (Engine::WaypointPath* path : t->gameObject()->GetComponentsInChildren<Engine::WaypointPath>()) {
    out.emplace_back(path);
  }
  return out;
}

}  // namespace

std::string PathParent::TypeName(Type type) {
  switch (type) {
    case Type::None:
      return "None";
    case Type::Enter:
      return "Enter";
    case Type::Leave:
      return "Leave";
    case Type::MoveNext:
      return "MoveNext";
  }
  return std::to_string(static_cast<int>(type));
}

void PathParent::Awake() {
  BuildIndex();
}

// Clearing first lets a repeated Awake drop the keys of an earlier type or tree.
void PathParent::BuildIndex() {
  index_.clear();
  const Engine::Transform* self = transform();
  if (type == Type::None) {
    index_[0][0] = PathsBelow(self);
    return;
  }
  for (int k = 0; k < self->childCount(); ++k) {
    const Engine::Transform* child = self->GetChild(k);
    // Creates the outer key even when nothing is found below, so a child without paths still
    // counts in Keys and ToIdsCount.
    auto& inner = index_[k];
    auto* nested = child->GetComponent<PathParent>();
    // Reads the nested component's type field, not its index, so the result doesn't depend on
    // whether the nested component has built its own. For example, an Enter child 2 with two
    // children fills index_[2][0] and index_[2][1].
    if (nested != nullptr && nested->type == Type::Enter) {
      for (int j = 0; j < child->childCount(); ++j) inner[j] = PathsBelow(child->GetChild(j));
    } else {
      inner[0] = PathsBelow(child);
    }
  }
}

const PathParent::PathList* PathParent::GetPath(int fromId, int toId) const {
  int outer = 0;
  int innerKey = 0;
  switch (type) {
    case Type::None:
      break;
    case Type::Enter:
      outer = toId;
      break;
    case Type::Leave:
      outer = fromId;
      break;
    case Type::MoveNext:
      outer = fromId;
      innerKey = toId;
      break;
    default:
      return nullptr;
  }
  // Never returns normally; the pointer return type only lets callers write it as a return
  // statement. The error is logged before the throw, with both ids as passed in.
  auto fail = [&](int key) -> const PathList* {
    Engine::Log::Error("获取路径出错,Parent:" + name() + ",type:" + TypeName(type) +
                       ",from:" + std::to_string(fromId) + ",to:" + std::to_string(toId));
    throw Engine::ArgumentError("The key " + std::to_string(key) + " is not in the path index of \"" +
                                name() + "\"");
  };
  auto it = index_.find(outer);
  if (it == index_.end()) return fail(outer);
  auto inner = it->second.find(innerKey);
  if (inner == it->second.end()) return fail(innerKey);
  // Points into index_, so the result is valid only until the next BuildIndex.
  return &inner->second;
}

std::vector<int> PathParent::Keys() const {
  std::vector<int> keys;
  keys.reserve(index_.size());
  for (const auto& [key, inner] : index_) keys.push_back(key);
  return keys;
}

int PathParent::ToIdsCount() const {
  switch (type) {
    case Type::None:
      return 1;
    case Type::Enter:
      return static_cast<int>(index_.size());
    case Type::Leave: {
      // A set without children has no destinations rather than a failed lookup.
      auto it = index_.find(0);
      return it == index_.end() ? 0 : static_cast<int>(it->second.size());
    }
    default:
      Engine::Log::Error("错误的类型:" + TypeName(type));
      return 0;
  }
}

}  // namespace GameLogic
