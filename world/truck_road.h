// GameLogic::TruckRoad: the trucks on one road, ordered by distance to the road's end (index 0
// nearest the end, the head of the queue). Each frame it slows every truck that is within the
// manager's queue distance of the truck ahead. Created by TruckRoadManager::EnterRoad.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "world/truck_control.h"

namespace GameLogic {

class TruckRoad final : public Engine::Component {
 public:
  TruckRoad() = default;

  Engine::Ref<Engine::Transform> end;
  std::vector<Engine::Ref<TruckControl>> trucks;

  // Appends, then sorts; a missing truck is logged and ignored.
  void AddTruck(TruckControl* truck);
  // Resets the truck's queueSpeed to 1 (listed or not), removes its first entry, then sorts.
  void RemoveTruck(TruckControl* truck);
  // Nearest to `end` first, by the distance of each truck's root object. Trucks that no longer
  // exist are moved behind the live ones and never compared; each distance is measured once.
  void Sort();

  // The queue pass, back to front (see Update); public for the benchmark.
  void QueuePass();
  void Update() override { QueuePass(); }

 private:
  std::vector<std::pair<float, Engine::Ref<TruckControl>>> sortKeys_;
};

}  // namespace GameLogic
