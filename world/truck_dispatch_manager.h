// GameLogic::TruckDispatchManager: scene data listing the dispatch routes (`Data`: from, to and
// the path sets between them) that scripts read through the static `Instance`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "world/path_parent.h"

namespace GameLogic {

struct Data {
  std::string from;
  std::string to;
  std::vector<Engine::Ref<PathParent>> list;
};

class TruckDispatchManager final : public Engine::Component {
 public:
  TruckDispatchManager() = default;

  std::vector<Data> configs;

  // The cached instance; while none is cached (or it was destroyed) the scene is searched by
  // type, and when none is found an info line is logged and null returned.
  static TruckDispatchManager* Instance();

  // Scene form of `configs`: [{"from": "A", "to": "B", "list": [{"ref": "Paths/Set1"}]}]; the
  // references are scene paths resolved when the component wakes.
  void SetConfigsJson(const nlohmann::json& json);
  nlohmann::json ConfigsJson() const;

  void Awake() override;

 private:
  void ResolveConfigs();
  nlohmann::json pendingConfigs_;
  static inline Engine::Ref<TruckDispatchManager> instance_;
};

}  // namespace GameLogic
