/*
 * Entering the trigger plays AnimName; with AutoClose on, Update then adds up frame time and plays
 * CloseName once the total exceeds AutoCloseTime.
 */
#include "world/anim_trigger.h"

#include "platform/engine/time.h"

void AnimTrigger::OnTriggerEnter(Engine::Collider* /*other*/) {
  if (Engine::Animator* a = Animator.Get()) a->Play(AnimName);
  if (AutoClose) {
    CloseFlag = true;
    // Another entry during the wait starts it over.
    AutoCloseTimer = 0.0f;
  }
}

void AnimTrigger::Update() {
  if (!AutoClose || !CloseFlag) return;
  AutoCloseTimer += Engine::Time::deltaTime();
  if (AutoCloseTimer > AutoCloseTime) {
    CloseFlag = false;
    AutoCloseTimer = 0.0f;
    if (Engine::Animator* a = Animator.Get()) a->Play(CloseName);
  }
}
