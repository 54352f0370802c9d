// GameLogic::TriggerComponent: passes its object's trigger contacts on to two slots that scripts
// fill, each called with the other collider. An empty slot ignores the contact.
#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_contacts.h"

namespace GameLogic {

class TriggerComponent final : public Engine::Component, public Engine::TriggerReceiver {
 public:
  using Action = std::function<void(Engine::Collider*)>;

  TriggerComponent() = default;

  Action TriggerEnterAction;
  Action TriggerExitAction;

  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
};

}  // namespace GameLogic
