// GameLogic::TruckControl: the component on a truck's root object. Each frame it hands its
// speed and pace to the spline follower that carries the truck, switches the lamp, puts the cab
// ("车头") where the follower is and drags the trailer ("车身") behind it. Scripts set the state
// and the trailer mode; the road (TruckRoad) writes `queueSpeed`.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/render/renderer.h"
#include "platform/waypoints/path_follower.h"

namespace GameLogic {

enum class ETruckMoveState { Idle = 0, MoveForward = 1, MoveBack = 2 };

class TruckControl final : public Engine::Component {
 public:
  TruckControl() = default;

  float MoveSpeed = 20.0f;
  // Turn the trailer towards needFixAngle instead of letting it trail the cab.
  bool needFixBody = false;
  // Target yaw of the trailer; negative means the cab's current yaw.
  float needFixAngle = 0.0f;
  float timeScale = 1.0f;
  float queueSpeed = 1.0f;
  ETruckMoveState State = ETruckMoveState::Idle;
  Engine::Ref<Engine::PathFollower> gps;
  Engine::Ref<Engine::MeshRenderer> carLight;
  Engine::Ref<Engine::Transform> head;
  Engine::Ref<Engine::Transform> body;
  float space = 0.0f;
  // Trailer turn rate in fixed mode, degrees per second of game time.
  float angleFix = 100.0f;

  // Turn direction from yaw `body` towards yaw `head`: -1 when the difference is above 180,
  // +1 below -180, otherwise +1 for a positive difference and -1 for the rest.
  static int GetAngleDirection(float body, float head);

  // False when the template lacked the cab, the trailer or a follower (logged at creation);
  // such a truck does nothing each frame.
  bool ready() const { return ready_; }

  void Awake() override;
  void Update() override;

 private:
  void FixedTurn(float target);
  bool ready_ = false;
};

}  // namespace GameLogic
