/*
 * Moves an actor to a destination, either by straight steps each frame or by handing the trip to a
 * NavMove component. OnStart fixes the target, the first OnUpdate begins the move, and each update
 * then steps or polls until arrival, when the end animation plays. Navmesh arrival comes through a
 * callback that writes to a small shared record; each start makes a new record, so a late callback
 * from an earlier move cannot complete the current one.
 */
#include "world/move_action.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/nav/nav_mesh_agent.h"

namespace GameLogic {

namespace {

bool Live(const Engine::GameObject* go) {
  return go != nullptr && go->alive();
}

// An empty state name means no animation, and an actor without an animator is passed over
// silently.
void PlayFromStart(Engine::GameObject* actor, const std::string& state) {
  if (state.empty()) return;
  if (auto* animator = actor->GetComponent<Engine::Animator>()) animator->Play(state, 0, 0.0f);
}

}  // namespace

void MoveAction::OnStart() {
  _actorSelf = ActorSelf.Value();
  _navMoveArrived = false;
  _isMoveStart = false;
  // The earlier callback holds its own pointer to the old record, so that record is marked dead
  // before the task lets go of it.
  if (arrival_) arrival_->live = false;
  arrival_ = std::make_shared<Arrival>();
  Engine::GameObject* actor = _actorSelf.Get();
  if (!Live(actor)) {
    Engine::Log::Error("行为节点为空");
    ForceFinish();
    return;
  }
  _targetPos = Destination.Value();
  // Drawn once per start, so the target stays put between frames. The two axes are drawn
  // separately, which spreads targets over a square rather than a circle; the height is unchanged.
  _targetPos.x += Engine::Random::Range(-OffsetR, OffsetR);
  _targetPos.z += Engine::Random::Range(-OffsetR, OffsetR);
}

Engine::TaskStatus MoveAction::OnUpdate() {
  Engine::GameObject* actor = _actorSelf.Get();
  // Checked on every tick because the actor can be destroyed while the move is under way.
  if (!Live(actor)) {
    Engine::Log::Error("行为节点为空,ActorSelf:" + ActorSelf.Name());
    ForceFinish();
    return Engine::TaskStatus::Failure;
  }
  if (!_isMoveStart) {
    // Set before BeginMove, so a beginning that fails is not tried again until OnStart clears the
    // flag.
    _isMoveStart = true;
    if (!BeginMove(actor)) return Engine::TaskStatus::Failure;
  }
  bool arrived = false;
  switch (EPathFindingType) {
    case GameLogic::EPathFindingType::Direct:
      StraightStep(actor, true);
      // Squared distances are compared: 2.0 here means within about 1.41 units, and 1.0 in the
      // next case means within 1 unit. The actor is not snapped to the target on arrival.
      arrived = (actor->transform()->position() - _targetPos).sqrMagnitude() < 2.0f;
      break;
    case GameLogic::EPathFindingType::DirectNoTowards:
      StraightStep(actor, false);
      arrived = (actor->transform()->position() - _targetPos).sqrMagnitude() < 1.0f;
      break;
    case GameLogic::EPathFindingType::Navmesh:
      _navMoveArrived = arrival_ && arrival_->arrived;
      arrived = _navMoveArrived;
      break;
    default:
      break;
  }
  if (!arrived) return Engine::TaskStatus::Running;
  EndMove(actor);
  return Engine::TaskStatus::Success;
}

void MoveAction::OnEnd() {
  // After the task ends, a callback that still arrives finds the record dead and changes nothing.
  if (arrival_) arrival_->live = false;
}

bool MoveAction::BeginMove(Engine::GameObject* actor) {
  if (EPathFindingType == GameLogic::EPathFindingType::Navmesh) {
    if (!actor->GetComponent<Engine::NavMeshAgent>()) {
      Engine::Log::Error("MoveAction: " + actor->name() + " has no NavMeshAgent for a Navmesh move");
      ForceFinish();
      return false;
    }
    NavMove* mover = actor->GetComponent<NavMove>();
    // An existing mover is reused, so repeated moves do not pile up components on the actor.
    if (!mover) mover = actor->AddComponent<NavMove>();
    _navMeshAgent = mover;
    mover->ChangeSpeed(MoveSpeed.Value());
    // The callback captures this pointer instead of the task, so it stays valid even if it runs
    // after the task is gone.
    std::shared_ptr<Arrival> arrival = arrival_;
    mover->SetDestination(_targetPos, [arrival] {
      if (arrival->live) arrival->arrived = true;
    });
  } else {
    if (auto* agent = actor->GetComponent<Engine::NavMeshAgent>()) {
      // The agent is halted first so that it does not steer against the positions set by
      // StraightStep.
      agent->isStopped = true;
      agent->SetVelocity(Engine::Vector3::zero);
    }
    // A positive time overrides the speed of a straight move: 10 units in 4 s give 2.5 per second.
    // The result is written back to MoveSpeed, where StraightStep reads it each frame.
    if (MoveTime.Value() > 0.0f) {
      float distance = Engine::Vector3::Distance(_targetPos, actor->transform()->position());
      MoveSpeed.SetValue(distance / MoveTime.Value());
    }
  }
  PlayFromStart(actor, MoveStartAnimName.Value());
  return true;
}

void MoveAction::EndMove(Engine::GameObject* actor) {
  PlayFromStart(actor, MoveEndAnimName.Value());
}

void MoveAction::StraightStep(Engine::GameObject* actor, bool turn) {
  Engine::Transform* t = actor->transform();
  Engine::Vector3 position = t->position();
  if (!std::isfinite(_targetPos.x) || !std::isfinite(_targetPos.y) || !std::isfinite(_targetPos.z)) return;
  Engine::Vector3 toTarget = _targetPos - position;
  float distance = toTarget.magnitude();
  if (!(distance > 0.0f)) return;  // standing on the target: no direction to take
  Engine::Vector3 dir;
  if (std::isfinite(distance)) {
    dir = toTarget / distance;
  } else {
    // A target so far that its distance overflows (or its offset does): the direction from a
    // scaled copy; a finite step then never reaches it.
    float largest = std::max({std::abs(toTarget.x), std::abs(toTarget.y), std::abs(toTarget.z)});
    // Reached with an infinite component when the subtraction itself overflowed; no direction can
    // be derived from that, so the actor stays.
    if (!std::isfinite(largest)) return;
    // Dividing by the largest component brings all of them into -1 to 1, so the length lies
    // between 1 and about 1.73 and cannot overflow.
    Engine::Vector3 scaled = toTarget / largest;
    dir = scaled / scaled.magnitude();
  }
  float step = Engine::Time::deltaTime() * MoveSpeed.Value();
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
  if (!(step > 0.0f)) return;
  // Clamped, so a large step never overshoots (nor a huge speed throws the actor away).
  t->SetPosition(step >= distance ? _targetPos : position + dir * step);
  if (turn) {
    // Turns part of the way each frame, so the actor eases into the direction. If it faces exactly
    // away, the midpoint is near zero and gives no direction, so the rotation is kept.
    Engine::Vector3 look = Engine::Vector3::Lerp(t->forward(), dir, 0.5f);
    if (look.sqrMagnitude() > 1e-10f) t->SetRotation(Engine::Quaternion::LookRotation(look));
  }
}

}  // namespace GameLogic
