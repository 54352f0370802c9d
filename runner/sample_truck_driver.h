// Runner::SampleTruckDriver: sample-game content that does what the game's scripts do with
// trucks until the bundle drives them: it sends the listed trucks one by one along their paths
// onto a road, so that they queue at its end, and logs each arrival. Not part of the host.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/waypoints/waypoint_path.h"
#include "world/truck_control.h"
#include "world/truck_road_config.h"

namespace Runner {

class SampleTruckDriver : public Engine::Component {
 public:
  Engine::Ref<GameLogic::TruckRoadConfig> road;
  std::vector<Engine::Ref<GameLogic::TruckControl>> trucks;
  // One path per truck, by index.
  std::vector<Engine::Ref<Engine::WaypointPath>> paths;
  // Game seconds between two departures; the first leaves at once.
  float startInterval = 1.0f;

  void Update() override;

 private:
  void Send(size_t index);
  float untilNext_ = 0.0f;
  size_t sent_ = 0;
  std::vector<bool> queueing_;  // per truck: slowed by its road at some time (logged once)
};

// Registers "Runner.SampleTruckDriver".
void RegisterSampleTruckDriver(Engine::ComponentRegistry& registry);

}  // namespace Runner
