/*
 * Poses a two-part truck from the spline follower that carries it. Awake finds the parts once and
 * measures the hitch length. Update then works in a fixed order: pace to the follower, cab from
 * the follower, trailer heading, and last the trailer position, which needs both results.
 * FixedTurn is the alternative heading step and relies on Update having checked the references.
 */
#include "world/truck_control.h"

#include <cmath>

#include "core/vector3_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace GameLogic {

using Engine::Vector3;

namespace {

bool HasDirection(const Vector3& v) {
  return v.sqrMagnitude() > Vector3::kEpsilon * Vector3::kEpsilon;
}

}  // namespace

int TruckControl::GetAngleDirection(float body, float head) {
  float d = head - body;
  // From 350 to 10, d is -340, so the answer is +1, the short way through 0. This holds for
  // differences within one turn. Equal yaws give -1, so FixedTurn tests for arrival before asking.
  if (d > 180.0f) return -1;
  if (d < -180.0f) return 1;
  return d > 0.0f ? 1 : -1;
}

void TruckControl::Awake() {
  Engine::Transform* self = transform();
  head = self->Find("车头");
  body = self->Find("车身");
  gps = gameObject()->GetComponentInChildren<Engine::PathFollower>();
  if (Engine::PathFollower* follower = gps.Get()) follower->speed = MoveSpeed;
  if (Engine::Transform* lamp = self->Find("车头/车头Model/车灯/Light")) {
    carLight = lamp->GetComponent<Engine::MeshRenderer>();
  }
  std::string missing;
  if (!head) missing += " \"车头\"";
  if (!body) missing += " \"车身\"";
  if (!gps) missing += " spline follower";
  if (!missing.empty()) {
    // A broken template would otherwise fail every frame; this truck stays where it is.
    Engine::Log::Error("TruckControl \"" + name() + "\" is missing" + missing + "; it will not move");
    ready_ = false;
    return;
  }
  // The spacing found in the template becomes the fixed distance Update keeps between cab and
  // trailer.
  space = Vector3::Distance(head->position(), body->position());
  ready_ = true;
}

void TruckControl::Update() {
  if (!ready_) return;
  Engine::PathFollower* follower = gps.Live();
  Engine::Transform* cab = head.Live();
  Engine::Transform* trailer = body.Live();
  // Parts can be destroyed after Awake, so ready_ alone is not enough.
  if (!follower || !cab || !trailer) return;

  follower->speed = MoveSpeed;
  Engine::PathTween* tween = follower->tween().get();
  if (tween) tween->timeScale = timeScale * queueSpeed;
  if (Engine::MeshRenderer* lamp = carLight.Live()) lamp->SetEnabled(State != ETruckMoveState::Idle);

  if (tween && tween->Elapsed() > 0.0f && State != ETruckMoveState::Idle) {
    Engine::Transform* carrier = follower->transform();
    cab->SetPosition(carrier->position());
    Vector3 direction = carrier->forward();
    if (State == ETruckMoveState::MoveBack) direction = -direction;
    if (HasDirection(direction)) cab->SetForward(direction);
  }

  if (needFixBody) {
    FixedTurn(needFixAngle);
  } else {
    Vector3 towardsCab = cab->position() - trailer->position();
    // Cab and trailer on one point give no direction; keep the trailer's heading.
    if (HasDirection(towardsCab)) trailer->SetForward(towardsCab);
  }
  trailer->SetPosition(cab->position() - trailer->forward() * space);
}

void TruckControl::FixedTurn(float target) {
  Engine::Transform* cab = head.Get();
  Engine::Transform* trailer = body.Get();
  if (target < 0.0f) target = cab->eulerAngles().y;
  Vector3 euler = trailer->eulerAngles();  // yaw read back in [0, 360)
  float yaw = euler.y;
  // The fmod test catches whole turns: from 20 to 380 the difference is 360, and without it the
  // trailer would turn away.
  if (target == yaw || std::fmod(target - yaw, 360.0f) == 0.0f) return;
  int direction = GetAngleDirection(yaw, target);
  // From 5 towards 0 with a 10 degree step, next is -5; the direction flips to +1, so the yaw
  // becomes 0.
  float next = yaw + angleFix * static_cast<float>(direction) * Engine::Time::deltaTime();
  // A step that would pass the target ends on it.
  float yawAfter = GetAngleDirection(next, target) == direction ? next : target;
  trailer->SetEulerAngles(Vector3Extension::NewY(euler, yawAfter));
}

}  // namespace GameLogic
