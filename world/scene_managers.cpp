#include "world/scene_managers.h"

#include "world/circle_manager.h"
#include "world/placeholder_manager.h"

namespace GameLogic {

void SceneManagers::Awake() {
  Managers.push_back(std::make_unique<PlaceholderManager>());
  Managers.push_back(std::make_unique<CircleManager>());
  for (auto& manager : Managers) manager->Init();
}

void SceneManagers::OnDestroy() {
  for (auto& manager : Managers) manager->Remove();
}

}  // namespace GameLogic
