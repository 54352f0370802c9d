// GameLogic::TruckRoadManager: the scene singleton that owns the roads (one TruckRoad child per
// road name, created on first entry) and the queue settings the roads read each frame.
#pragma once

#include <map>
#include <string>

#include "core/singleton.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "world/truck_road.h"

namespace GameLogic {

class TruckRoadManager final : public Singleton<TruckRoadManager> {
 public:
  TruckRoadManager() = default;

  // Each queued truck is this much slower than the one ahead (floor 0.2).
  float queueSpeed = 0.3f;
  // Largest gap, in world units, at which a truck counts as queued.
  float queueDistance = 20.0f;
  std::map<std::string, Engine::Ref<TruckRoad>> roads;

  // Creates the road on first use (a child object named `name` at local zero whose end is
  // `end`; later ends are ignored), adds the truck and returns the road. A missing truck, or a
  // road without a live end, is refused with an error line and gives null.
  TruckRoad* EnterRoad(const std::string& name, TruckControl* truck, Engine::Transform* end);
  // RemoveTruck on the named road; an unknown name does nothing.
  void ExitRoad(const std::string& name, TruckControl* truck);
  static TruckRoadManager* GetInstance() { return instance(); }
};

}  // namespace GameLogic
