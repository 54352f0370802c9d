#include "world/snapshots.h"

#include <string>

#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace GameLogic {

namespace {

// The live object behind a handle: absent when gone or when its destruction is queued.
template <class T>
T* Live(const Engine::Ref<T>& ref) {
  T* object = ref.Get();
  return object != nullptr && object->alive() ? object : nullptr;
}

}  // namespace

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
  return std::to_string(static_cast<int>(type));
}

void DestroySnapshot::Revert() {
  if (Engine::GameObject* go = Live(_go)) Engine::Destroy(go);
}

void ActiveSnapshot::Record() {
  if (Engine::GameObject* go = Live(_go)) isActive = go->activeSelf();
}

void ActiveSnapshot::Revert() {
  if (Engine::GameObject* go = Live(_go)) go->SetActive(isActive);
}

void PositionSnapshot::Record() {
  if (Engine::GameObject* go = Live(_go)) _position = go->transform()->position();
}

void PositionSnapshot::Revert() {
  if (Engine::GameObject* go = Live(_go)) go->transform()->SetPosition(_position);
}

void AnimatorSnapshot::Record() {
  if (Engine::Animator* animator = Live(_animator)) {
    _animNameHash = animator->CurrentStateHash(0);
    _speed = animator->speed;
  }
}

void AnimatorSnapshot::Revert() {
  if (Engine::Animator* animator = Live(_animator)) {
    animator->speed = _speed;
    animator->Play(_animNameHash);
  }
}

void SplineMoveSnapshot::Revert() {
  if (Engine::PathFollower* follower = Live(_splineMove)) follower->Pause(0.0f);
}

}  // namespace GameLogic
