// The snapshot kinds of the snapshot log that act on plain scene objects: destroy an object the
// run created, restore an object's own active flag or world position, and pause a waypoint
// follower, or an animator's state and speed. Tasks, the object-creating task and scripts enter them through
// the run.
#pragma once

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/math/vector3.h"
#include "platform/waypoints/path_follower.h"
#include "world/snapshot_base.h"

namespace GameLogic {

class DestroySnapshot : public SnapshotBase {
 public:
  explicit DestroySnapshot(Engine::GameObject* go) : _go(go) {}
  GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::Destroy; }
  void Revert() override;
  void Record() override {}

  Engine::Ref<Engine::GameObject> _go;
};

// Reports the kind Destroy: it shares that kind with DestroySnapshot on purpose.
class ActiveSnapshot : public SnapshotBase {
 public:
  explicit ActiveSnapshot(Engine::GameObject* go) : _go(go) {}
  GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::Destroy; }
  void Revert() override;
  void Record() override;

  Engine::Ref<Engine::GameObject> _go;
  bool isActive = false;
};

class PositionSnapshot : public SnapshotBase {
 public:
  explicit PositionSnapshot(Engine::GameObject* go) : _go(go) {}
  GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::Position; }
  void Revert() override;
  void Record() override;

  Engine::Ref<Engine::GameObject> _go;
  Engine::Vector3 _position;
};

class AnimatorSnapshot : public SnapshotBase {
 public:
  explicit AnimatorSnapshot(Engine::Animator* animator) : _animator(animator) {}
  GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::Animator; }
  // Sets the speed back, then plays the recorded state (default layer and start time).
  void Revert() override;
  // The current state of layer 0 and the speed.
  void Record() override;

  Engine::Ref<Engine::Animator> _animator;
  int _animNameHash = 0;
  float _speed = 1.0f;
};

class SplineMoveSnapshot : public SnapshotBase {
 public:
  explicit SplineMoveSnapshot(Engine::PathFollower* splineMove)
      : _splineMove(splineMove), kind_(GameLogic::ESnapType::SplineMove) {}
  GameLogic::ESnapType ESnapType() const override { return kind_; }
  // Pauses the follower with the pause time 0 (held until resumed).
  void Revert() override;
  void Record() override {}

  Engine::Ref<Engine::PathFollower> _splineMove;

 private:
  GameLogic::ESnapType kind_;
};

}  // namespace GameLogic
