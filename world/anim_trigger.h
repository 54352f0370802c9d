// AnimTrigger: plays an animation when something enters its object's trigger (a barrier opening)
// and, with AutoClose, a closing animation once AutoCloseTime seconds of game time have passed
// since the last entry.
#pragma once

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/trigger_contacts.h"

class AnimTrigger final : public Engine::Component, public Engine::TriggerReceiver {
 public:
  AnimTrigger() = default;

  Engine::Ref<Engine::Animator> Animator;
  // Played on each entry.
  std::string AnimName;
  bool AutoClose = false;
  float AutoCloseTime = 5.0f;
  // Played once the delay has passed (strictly more than AutoCloseTime).
  std::string CloseName;
  // Time counted since the last entry.
  float AutoCloseTimer = 0.0f;
  // A closing is pending.
  bool CloseFlag = false;

  void OnTriggerEnter(Engine::Collider* other) override;
  void Update() override;
};
