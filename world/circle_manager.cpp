/*
 * Looks up a marker's speed factor by its type.
 */
#include "world/circle_manager.h"

#include <string>

#include "platform/engine/log.h"

namespace GameLogic {

float CircleManager::GetCircleSpeed(ECircleType type) const {
  switch (type) {
    case ECircleType::Actor:
      return ActorCircleSpeed * GlobalSpeed;
    case ECircleType::Truck:
      return TruckCircleSpeed * GlobalSpeed;
  }
  // Reached only by a value cast from outside the enum; GlobalSpeed does not scale this result.
  Engine::Log::Error("位置转圈类型:" + std::to_string(static_cast<int>(type)));
  return 1.0f;
}

}  // namespace GameLogic
