// GameLogic::PathParent: an object whose children hold waypoint paths, indexed once at creation
// by an outer key (child index, or 0) and an inner key (grandchild index, or 0). Scripts ask it
// for the paths between two ids according to its `type`.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/waypoints/waypoint_path.h"

namespace GameLogic {

class PathParent final : public Engine::Component {
 public:
  enum class Type { None = 0, Enter = 1, Leave = 2, MoveNext = 3 };
  using PathList = std::vector<Engine::Ref<Engine::WaypointPath>>;

  PathParent() = default;
  Type type = Type::None;

  // None: 0 -> 0; Enter: toId -> 0; Leave: fromId -> 0; MoveNext: fromId -> toId; any other
  // type: null. A missing key logs "获取路径出错,..." and raises Engine::ArgumentError.
  const PathList* GetPath(int fromId, int toId) const;
  // The outer keys in ascending order.
  std::vector<int> Keys() const;
  // None 1, Enter the outer key count, Leave the inner keys under 0; other types log "错误的类型:"
  // and give 0.
  int ToIdsCount() const;

  static std::string TypeName(Type type);

  void Awake() override;

 private:
  void BuildIndex();
  std::map<int, std::map<int, PathList>> index_;
};

}  // namespace GameLogic
