#include "world/trigger_component.h"

namespace GameLogic {

void TriggerComponent::OnTriggerEnter(Engine::Collider* other) {
  // A copy: the action may replace the slot while it runs.
  if (Action action = TriggerEnterAction) action(other);
}

void TriggerComponent::OnTriggerExit(Engine::Collider* other) {
  if (Action action = TriggerExitAction) action(other);
}

}  // namespace GameLogic
