/*
 * Captures and restores the state of single scene targets. Each Record and Revert here first
 * resolves its handle with Live() and does nothing when that yields null, so a log can be played
 * back after some targets have been destroyed.
 */
#include "world/snapshots.h"

#include <string>

#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace GameLogic {

std::string ESnapTypeName(ESnapType type) {
  switch (type) {
    case ESnapType::Destroy:
      return "Destroy";
    case ESnapType::Position:
      return "Position";
    case ESnapType::Animator:
      return "Animator";
    case ESnapType::NavMove:
      return "NavMove";
    case ESnapType::SplineMove:
      return "SplineMove";
  }
  // Reached only by a value outside the enum: one cast from 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

void DestroySnapshot::Revert() {
  if (Engine::GameObject* go = _go.Live()) Engine::Destroy(go);
}

void ActiveSnapshot::Record() {
  if (Engine::GameObject* go = _go.Live()) isActive = go->activeSelf();
}

void ActiveSnapshot::Revert() {
  if (Engine::GameObject* go = _go.Live()) go->SetActive(isActive);
}

void PositionSnapshot::Record() {
  if (Engine::GameObject* go = _go.Live()) _position = go->transform()->position();
}

void PositionSnapshot::Revert() {
  if (Engine::GameObject* go = _go.Live()) go->transform()->SetPosition(_position);
}

void AnimatorSnapshot::Record() {
  if (Engine::Animator* animator = _animator.Live()) {
    _animNameHash = animator->CurrentStateHash(0);
    _speed = animator->speed;
  }
}

void AnimatorSnapshot::Revert() {
  if (Engine::Animator* animator = _animator.Live()) {
    animator->speed = _speed;
    animator->Play(_animNameHash);
  }
}

void SplineMoveSnapshot::Revert() {
  // Nothing was captured for this kind, so playback stops the follower where it is and does not
  // move it back along its path.
  if (Engine::PathFollower* follower = _splineMove.Live()) follower->Pause(0.0f);
}

}  // namespace GameLogic
