/*
 * Looks roads up by name for trucks that enter or leave, building a road when the name has no live
 * one, and leaves sorting and pacing to TruckRoad.
 */
#include "world/truck_road_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace GameLogic {

TruckRoad* TruckRoadManager::EnterRoad(const std::string& name, TruckControl* truck, Engine::Transform* end) {
  if (truck == nullptr || !truck->alive()) {
    Engine::Log::Error("TruckRoadManager.EnterRoad: no truck for road \"" + name + "\"");
    return nullptr;
  }
  auto it = roads.find(name);
  TruckRoad* road = it == roads.end() ? nullptr : it->second.Live();
  // Covers both an unknown name and a road destroyed since; the assignment to roads[name] below
  // then replaces the dead entry.
  if (road == nullptr) {
    // Checked before the object is created, so a refusal leaves neither a child nor a map entry.
    if (end == nullptr || !end->alive()) {
      Engine::Log::Error("TruckRoadManager.EnterRoad: road \"" + name + "\" has no end");
      return nullptr;
    }
    Engine::GameObject* object = Engine::GameObject::Create(name);
    object->transform()->SetParent(transform(), false);
    object->transform()->SetLocalPosition(Engine::Vector3::zero);
    road = object->AddComponent<TruckRoad>();
    road->end = end;
    roads[name] = road;
  } else if (road->end.Live() == nullptr) {
    Engine::Log::Error("TruckRoadManager.EnterRoad: the end of road \"" + name + "\" no longer exists");
    return nullptr;
  }
  road->AddTruck(truck);
  return road;
}

void TruckRoadManager::ExitRoad(const std::string& name, TruckControl* truck) {
  auto it = roads.find(name);
  if (it == roads.end()) return;
  if (TruckRoad* road = it->second.Live()) road->RemoveTruck(truck);
}

}  // namespace GameLogic
