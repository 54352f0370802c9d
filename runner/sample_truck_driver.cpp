/*
 * Sends trucks onto a road, at most one per frame. Update first looks for slowed trucks among
 * those already sent, then counts down to the next departure. Send gives the truck's follower its
 * path and end callback, starts it and enters the truck on the road; the callback later turns the
 * truck idle.
 */
#include "runner/sample_truck_driver.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "world/truck_road_manager.h"

namespace Runner {

void SampleTruckDriver::Update() {
  queueing_.resize(trucks.size(), false);
  for (size_t i = 0; i < sent_; ++i) {
    GameLogic::TruckControl* truck = trucks[i].Get();
    bool queued = truck && truck->queueSpeed < 1.0f;
    if (queued && !queueing_[i]) {
      Engine::Log::Info(truck->name() + " queues behind the truck ahead (pace " +
                        std::to_string(truck->queueSpeed).substr(0, 4) + ")");
    }
    if (queued) queueing_[i] = true;
  }
  if (sent_ >= trucks.size()) return;
  untilNext_ -= Engine::Time::deltaTime();
  if (untilNext_ > 0.0f) return;
  // The overshoot is dropped: with frames of 0.3 s and an interval of 1, trucks leave every fourth
  // frame, 1.2 s apart.
  untilNext_ = startInterval;
  // The index moves on even if Send returns early, so such a truck is skipped, not retried.
  Send(sent_++);
}

void SampleTruckDriver::Send(size_t index) {
  GameLogic::TruckControl* truck = trucks[index].Get();
  GameLogic::TruckRoadConfig* config = road.Get();
  Engine::WaypointPath* path = index < paths.size() ? paths[index].Get() : nullptr;
  if (!truck || !truck->gps || !config || !path) {
    Engine::Log::Warning("SampleTruckDriver: truck " + std::to_string(index) + " has no truck, path or road");
    return;
  }
  auto* manager = GameLogic::TruckRoadManager::GetInstance();
  if (!manager) return;
  Engine::PathFollower* follower = truck->gps.Get();
  follower->SetPath(path);
  // Looked up again on arrival, so a truck gone by then is passed over; the road's name is copied
  // for the same line.
  Engine::Ref<GameLogic::TruckControl> ref(truck);
  follower->movementEnd = [ref, name = config->Name] {
    if (GameLogic::TruckControl* arrived = ref.Get()) {
      arrived->State = GameLogic::ETruckMoveState::Idle;
      Engine::Log::Info(arrived->name() + " arrived at " + name);
    }
  };
  truck->State = GameLogic::ETruckMoveState::MoveForward;
  follower->StartMove();
  manager->EnterRoad(config->Name, truck, config->End.Get());
  Engine::Log::Info(truck->name() + " drives onto " + config->Name);
}

void RegisterSampleTruckDriver(Engine::ComponentRegistry& registry) {
  registry.Register<SampleTruckDriver>("Runner.SampleTruckDriver")
      .Field("road", &SampleTruckDriver::road)
      .Field("trucks", &SampleTruckDriver::trucks)
      .Field("paths", &SampleTruckDriver::paths)
      .Field("startInterval", &SampleTruckDriver::startInterval);
}

}  // namespace Runner
