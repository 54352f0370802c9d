// GameLogic::BehaviorInfo: the objects and identifiers a behaviour run works on. Scripts create
// and fill it; runs and their tasks only read it. Runs hold it by shared pointer, so a record a
// script passed stays alive while a run uses it.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace GameLogic {

struct BehaviorInfo {
  Engine::Ref<Engine::GameObject> Truck;
  // The character of the run; may be absent.
  Engine::Ref<Engine::GameObject> TruckActor;
  Engine::Ref<Engine::GameObject> Area;
  Engine::Ref<Engine::GameObject> Park;
  Engine::Ref<Engine::GameObject> AreaPoints;
  Engine::Ref<Engine::GameObject> PersonPoints;
  // First and second part of every area-value request and spot-reservation key.
  std::string AreaName;
  int AreaSerial = 0;
  // Carried for scripts.
  int ParkPort = 0;
};

}  // namespace GameLogic
