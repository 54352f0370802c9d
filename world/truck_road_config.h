// GameLogic::TruckRoadConfig: scene data naming a road and its end, read by scripts (typically
// to pass to TruckRoadManager::EnterRoad). No behaviour.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace GameLogic {

class TruckRoadConfig final : public Engine::Component {
 public:
  TruckRoadConfig() = default;
  std::string Name;
  Engine::Ref<Engine::Transform> End;
};

}  // namespace GameLogic
