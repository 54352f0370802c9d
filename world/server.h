// Server: a serving character that remembers where it started (position and rotation, its
// NavMove and animator, taken when created) and walks back there on Move. A run's snapshot log
// calls it on playback through GameLogic::ServerSnapshot.
#pragma once

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "world/nav_move.h"

class Server final : public Engine::Component {
 public:
  Server() = default;

  Engine::Vector3 orginV3;
  Engine::Quaternion orginRotation = Engine::Quaternion::identity;
  Engine::Ref<GameLogic::NavMove> navMove;
  Engine::Ref<Engine::Animator> animator;

  // Walks home; a move under way is replaced (its handler dropped). Without a NavMove it logs
  // and stays.
  void Move();

  void Awake() override;
};
