// PathHelper: the edit-time path tool. From a start point (its first child), a list of end
// points (its other children) and a turn description per end point it lays out a smooth path
// for the movement stand-in's BezierPath on the same object: turn points with their handles,
// the per-segment densities, the waypoint list and the names "Waypoint 0", "Waypoint 1", ...
// Nothing in the running game calls it; `roadnest author SCENE OBJECT create-path` runs Create.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_value.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

class PathHelper final : public Engine::Component {
 public:
  enum class Type { 水平 = 0, 垂直 = 1, 直线 = 2, 曲线 = 3 };

  // One end point of the path and the turn that leads to it.
  struct Data {
    Type 拐弯类型 = Type::垂直;
    // Distance of the turn points from the corner, or handle length on a curve point (1 to 20).
    float 拐点间距 = 6.0f;
    // Handle length of a right-angle turn, or point density of a straight or curved segment.
    float 拐点平滑度 = 3.0f;
    // A child of the path tool's object; none: bound by position when Create runs.
    Engine::Ref<Engine::Transform> end;
  };

  PathHelper() = default;

  // One entry per end point, in path order.
  std::vector<Data> 拐点数据;

  // Rebuilds the path. Every check comes first: a start point, each entry bound to a child
  // of its own other than the start, no curve entry last, the BezierPath, and "Left" and
  // "Right" on every kept point; on a failure the failing entry is logged, nothing changes
  // and the answer is false. Running it again gives the same layout.
  bool Create();

  static const char* const kCopiedEndWarning;
};

namespace Engine {

// Scene form of the entries: a list of records, each holding its end point as a reference
// under "end": [{"拐弯类型": "水平", "拐点间距": 6, "拐点平滑度": 3, "end": {"ref": "Path/A"}}].
// Members left out keep their defaults.
template <>
struct FieldValue<std::vector<PathHelper::Data>> {
  static constexpr bool kIsRef = true;
  static constexpr const char* kItemRef = "end";
  static FieldInfo Describe(std::string name);
  static std::vector<Object*> GetRefs(const std::vector<PathHelper::Data>& entries);
  // Copies: the same entries with their end points mapped.
  static void SetRefs(std::vector<PathHelper::Data>& entries, const std::vector<Object*>& refs);
  // The members beside the reference, one item per entry.
  static nlohmann::json Items(const std::vector<PathHelper::Data>& entries);
  // Loading and copies: a malformed member is logged and keeps its default.
  static void SetRefsFrom(std::vector<PathHelper::Data>& entries, const std::vector<Object*>& refs,
                          const nlohmann::json& items);
};

}  // namespace Engine
