// GameLogic::SceneManagers: the scene component that creates the spot-reservation and circle
// managers when it is created (publishing each as its type's current instance) and withdraws
// them when it is destroyed. A kind already current when it is created is left as it is, and
// only the managers it published are withdrawn.
#pragma once

#include <memory>
#include <vector>

#include "core/base_manager.h"
#include "platform/engine/component.h"

namespace GameLogic {

class SceneManagers final : public Engine::Component {
 public:
  SceneManagers() = default;

  std::vector<std::unique_ptr<IManager>> Managers;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace GameLogic
