#include "world/scene_managers.h"

#include "world/circle_manager.h"
#include "world/placeholder_manager.h"

namespace GameLogic {

namespace {

// Whether manager is the current instance of its type.
bool IsCurrent(const IManager* manager) {
  return manager == static_cast<const IManager*>(PlaceholderManager::GetInstance()) ||
         manager == static_cast<const IManager*>(CircleManager::GetInstance());
}

}  // namespace

void SceneManagers::Awake() {
  // A second component (one a script makes, or another scene's) keeps the managers already
  // current, so their reservations stay visible; it publishes only the kinds missing.
  if (PlaceholderManager::GetInstance() == nullptr)
    Managers.push_back(std::make_unique<PlaceholderManager>());
  if (CircleManager::GetInstance() == nullptr) Managers.push_back(std::make_unique<CircleManager>());
  for (auto& manager : Managers) manager->Init();
}

void SceneManagers::OnDestroy() {
  // Withdraws only what this component published and is still current.
  for (auto& manager : Managers) {
    if (IsCurrent(manager.get())) manager->Remove();
  }
}

}  // namespace GameLogic
