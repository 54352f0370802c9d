/*
 * Behaviour tree tasks that work on the spots of the area their tree runs for. Both do all their
 * work in OnStart: they get the manager and the area from PlaceholderManagerFor, act through
 * shared variables and leave the outcome in status_. One places, releases or reads a named spot;
 * the other looks for a random free one among numbered spots.
 */
#include "world/placeholder_tasks.h"

#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "world/behavior.h"

namespace GameLogic {

PlaceholderManager* PlaceholderManagerFor(BTActionBase& task, const BehaviorInfo*& info) {
  // Cleared first, so info is non-null only when a manager is returned. On either failure the task
  // has already been forced to finish, and the caller only sets its status.
  info = nullptr;
  GameLogic::Behavior* run = task.Behavior();
  if (!run || !run->Info) {
    task.ForceFinish();
    return nullptr;
  }
  PlaceholderManager* manager = PlaceholderManager::GetInstance();
  if (!manager) {
    Engine::Log::Error("no PlaceholderManager: the scene has no GameLogic.SceneManagers");
    task.ForceFinish();
    return nullptr;
  }
  info = run->Info.get();
  return manager;
}

void PlaceholderAction::OnStart() {
  // Runs before any lookup, so a bad value raises without touching status_ or the manager.
  if (Type != EPlaceType::Place && Type != EPlaceType::Remove && Type != EPlaceType::Get) {
    throw Engine::ArgumentError("EPlaceType out of range: " + std::to_string(static_cast<int>(Type)));
  }
  const BehaviorInfo* info = nullptr;
  PlaceholderManager* manager = PlaceholderManagerFor(*this, info);
  // Success means only that a manager was found. A Place or Remove that the manager refuses is
  // logged there and doesn't change this status.
  status_ = manager ? Engine::TaskStatus::Success : Engine::TaskStatus::Failure;
  if (!manager) return;
  switch (Type) {
    case EPlaceType::Place:
      manager->Place(info->AreaName, info->AreaSerial, Key.Value(), Actor.Value().Get());
      break;
    case EPlaceType::Remove:
      manager->Remove(info->AreaName, info->AreaSerial, Key.Value(), Actor.Value().Get());
      break;
    case EPlaceType::Get:
      Actor.SetValue(manager->Get(info->AreaName, info->AreaSerial, Key.Value()));
      break;
  }
}

void GetRandomPlaceholderAction::OnStart() {
  // Also the result when n is zero or less and when every spot is taken; the outputs then keep
  // their earlier values.
  status_ = Engine::TaskStatus::Success;
  const int n = count.Value();
  if (n <= 0) return;
  Engine::GameObject* parent = root.Value().Get();
  // Guarantees that children 0 to n - 1 exist, which the GetChild call below relies on.
  if (!parent || parent->transform()->childCount() < n) {
    Engine::Log::Error("GetRandomPlaceholderAction: root " + (parent ? parent->name() : root.Name()) +
                       " has fewer than " + std::to_string(n) + " spots");
    ForceFinish();
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  const BehaviorInfo* info = nullptr;
  PlaceholderManager* manager = PlaceholderManagerFor(*this, info);
  if (!manager) {
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  std::vector<int> candidates;
  candidates.reserve(n);
  for (int i = 0; i < n; ++i) candidates.push_back(i);
  while (!candidates.empty()) {
    // The upper bound is exclusive, so pick is a valid index into candidates.
    int pick = Engine::Random::Range(0, static_cast<int32_t>(candidates.size()));
    int number = candidates[pick];
    std::string key = Key.Value() + "_" + std::to_string(number);
    // A destroyed holder tests as absent, so its spot counts as free. The spot is only reported
    // here, not reserved.
    if (!manager->Get(info->AreaName, info->AreaSerial, key)) {
      outputKey.SetValue(key);
      outputInt.SetValue(number);
      outputObj.SetValue(parent->transform()->GetChild(number)->gameObject());
      return;
    }
    // Dropping the taken number means no spot is tried twice and the loop ends after at most n
    // rounds. With {0, 1, 2} and spot 1 taken, {0, 2} remains, where pick 1 now stands for number
    // 2.
    candidates.erase(candidates.begin() + pick);
  }
}

}  // namespace GameLogic
