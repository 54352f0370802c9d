/*
 * Gives each NavMove in the scene its own run; the runs share this component's settings and differ
 * only in the actor.
 */
#include "world/test_behavior.h"

#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "world/bt_manager.h"
#include "world/nav_move.h"

void TestBehavior::StartBehavior() {
  GameLogic::BTManager* manager = GameLogic::BTManager::Instance();
  if (!manager) return;  // the lookup has logged
  for (GameLogic::NavMove* mover : Engine::FindObjectsOfType<GameLogic::NavMove>()) {
    // A new record per mover: a shared one would be overwritten with the last mover's TruckActor.
    auto info = std::make_shared<GameLogic::BehaviorInfo>();
    info->Truck = Truck;
    info->Area = Area;
    info->Park = Park;
    info->AreaPoints = AreaPoints;
    info->TruckActor = mover->gameObject();
    manager->StartBehavior(
        BehaviorType, BehaviorName, info, [] { Engine::Log::Error("行为完成"); },
        [] { Engine::Log::Error("行为失败"); }, {});
  }
}
