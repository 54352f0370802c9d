#include "world/truck_road.h"

#include <algorithm>
#include <limits>

#include "platform/engine/log.h"
#include "world/truck_road_manager.h"

namespace GameLogic {

using Engine::Vector3;

namespace {

constexpr float kQueueSpeedFloor = 0.2f;

Vector3 FollowerPosition(const TruckControl& truck) {
  if (Engine::PathFollower* follower = truck.gps.Live()) return follower->transform()->position();
  return truck.transform()->position();
}

}  // namespace

void TruckRoad::AddTruck(TruckControl* truck) {
  if (truck == nullptr || !truck->alive()) {
    Engine::Log::Error("TruckRoad \"" + name() + "\": AddTruck without a truck");
    return;
  }
  trucks.emplace_back(truck);
  Sort();
}

void TruckRoad::RemoveTruck(TruckControl* truck) {
  if (truck != nullptr) {
    truck->queueSpeed = 1.0f;
    Engine::Ref<TruckControl> ref(truck);
    auto it = std::find(trucks.begin(), trucks.end(), ref);
    if (it != trucks.end()) trucks.erase(it);
  }
  Sort();
}

void TruckRoad::Sort() {
  Engine::Transform* roadEnd = end.Live();
  const Vector3 endPosition = roadEnd ? roadEnd->position() : Vector3();
  constexpr float kGone = std::numeric_limits<float>::infinity();
  sortKeys_.clear();  // keeps its capacity: no allocation once the road has held this many
  for (const auto& ref : trucks) {
    TruckControl* truck = ref.Live();
    // Without an end there is nothing to measure: the live trucks keep their order.
    float key = !truck    ? kGone
                : roadEnd ? Vector3::Distance(truck->transform()->position(), endPosition)
                          : 0.0f;
    sortKeys_.emplace_back(key, ref);
  }
  std::sort(sortKeys_.begin(), sortKeys_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < trucks.size(); ++i) trucks[i] = sortKeys_[i].second;
}

void TruckRoad::QueuePass() {
  TruckRoadManager* manager = TruckRoadManager::GetInstance();
  if (manager == nullptr) return;
  // Trucks destroyed without ExitRoad leave the list here, so a long session's roads stay short.
  std::erase_if(trucks, [](const Engine::Ref<TruckControl>& ref) { return ref.Live() == nullptr; });
  Engine::Transform* roadEnd = end.Live();
  const float queueDistance = manager->queueDistance;
  const float slowdown = manager->queueSpeed;
  const int count = static_cast<int>(trucks.size());
  if (roadEnd == nullptr) {
    // Nothing to queue towards: nobody is held back.
    for (const auto& ref : trucks) {
      if (TruckControl* truck = ref.Live()) truck->queueSpeed = 1.0f;
    }
    return;
  }
  const Vector3 endPosition = roadEnd->position();
  // Back to front, so each truck reads the factor the truck ahead held before this pass.
  int knownIndex = -1;
  float knownDistance = 0.0f;
  for (int i = count - 1; i >= 0; --i) {
    TruckControl* truck = trucks[i].Live();
    if (truck == nullptr) continue;
    int aheadIndex = i - 1;
    TruckControl* ahead = nullptr;
    for (; aheadIndex >= 0; --aheadIndex) {
      if ((ahead = trucks[aheadIndex].Live()) != nullptr) break;
    }
    if (ahead == nullptr) {
      truck->queueSpeed = 1.0f;
      continue;
    }
    float distance =
        knownIndex == i ? knownDistance : Vector3::Distance(FollowerPosition(*truck), endPosition);
    float aheadDistance = Vector3::Distance(FollowerPosition(*ahead), endPosition);
    knownIndex = aheadIndex;
    knownDistance = aheadDistance;
    float gap = distance - aheadDistance;
    truck->queueSpeed =
        gap <= queueDistance ? std::max(ahead->queueSpeed * slowdown, kQueueSpeedFloor) : 1.0f;
  }
}

}  // namespace GameLogic
