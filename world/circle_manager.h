// GameLogic::CircleManager: the speed factors of the timed circle and progress-bar markers,
// one for trucks and one for characters, and a global one over both. Scripts set them; the
// marker tasks scale their countdowns by GetCircleSpeed.
#pragma once

#include "core/base_manager.h"

namespace GameLogic {

enum class ECircleType { Truck = 0, Actor = 1 };

class CircleManager final : public BaseManager<CircleManager> {
 public:
  CircleManager() = default;

  float TruckCircleSpeed = 1.0f;
  float ActorCircleSpeed = 1.0f;
  float GlobalSpeed = 1.0f;

  // The type's factor times GlobalSpeed; any other value logs "位置转圈类型:" and its number and
  // counts as 1.
  float GetCircleSpeed(ECircleType type) const;
  static CircleManager* GetInstance() { return Instance(); }
};

}  // namespace GameLogic
