#include "world/nav_move.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh.h"

namespace GameLogic {

namespace {

constexpr float kSampleDistance = 5.0f;
// The sample's answer when it found no point lies far beyond this.
constexpr float kNoPoint = 10000000.0f;

float HorizontalSqr(const Engine::Vector3& a, const Engine::Vector3& b) {
  float dx = a.x - b.x;
  float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace

void NavMove::Awake() {
  m_Agent = GetComponent<Engine::NavMeshAgent>();
  if (Engine::NavMeshAgent* agent = m_Agent.Get()) {
    agent->SetEnabled(false);
    baseSpeed = agent->speed;
  }
  speedMul = 1.0f;
}

float NavMove::Speed() const {
  Engine::NavMeshAgent* agent = m_Agent.Get();
  return agent ? agent->speed : 0.0f;
}

void NavMove::ChangeSpeed(float speed) {
  baseSpeed = speed;
  if (Engine::NavMeshAgent* agent = m_Agent.Get()) agent->speed = speed * speedMul;
}

void NavMove::ChangeSpeedMul(float mul) {
  speedMul = mul;
  if (Engine::NavMeshAgent* agent = m_Agent.Get()) agent->speed = baseSpeed * mul;
}

void NavMove::SetDestination(const Engine::Vector3& target, MoveEndHandler moveEndHandler) {
  // Whatever move ran before is replaced: its handler is dropped uncalled.
  EndMove();
  _tolerantTimer = 0.0f;
  _lastPos = Engine::Vector3::zero;
  Engine::NavMeshAgent* agent = m_Agent.Get();
  if (!agent) {
    Engine::Log::Error("NavMove on " + name() + " has no NavMeshAgent; the move to " + target.ToString() +
                       " is dropped");
    return;
  }
  m_MoveEndHandler = std::move(moveEndHandler);
  const uint64_t move = ++nextMove_;
  move_ = move;
  agent->SetEnabled(true);
  agent->isStopped = false;

  Engine::NavMeshHit hit;
  Engine::NavMesh::SamplePosition(target, hit, kSampleDistance, Engine::NavMesh::AllAreas);
  if (!hit.hit || !(std::abs(hit.position.x) <= kNoPoint)) {
    Engine::Log::Error("采样失败:" + target.ToString());
    // No point of the mesh to head for: end the move where the mover stands.
    OnMoveEnd();
    return;
  }
  m_Target = hit.position;
  agent->SetDestination(m_Target);
  Engine::Coroutine check = StartCoroutine(ArrivalCheck(move));
  // The first step may already have ended this move (and its handler may have started another).
  if (move_ == move) _curRoutine = check;
}

Engine::Routine NavMove::ArrivalCheck(uint64_t move) {
  while (move_ == move) {
    if (CheckDistance() || FaultTolerant()) {
      OnMoveEnd();
      co_return;
    }
    co_yield nullptr;
  }
}

bool NavMove::CheckDistance() const {
  return HorizontalSqr(transform()->position(), m_Target) <= threshold * threshold;
}

bool NavMove::FaultTolerant() {
  Engine::Transform* t = transform();
  Engine::Vector3 position = t->position();
  float d2 = HorizontalSqr(_lastPos, position);
  _lastPos.x = position.x;
  _lastPos.z = position.z;
  if (d2 >= 0.0001f) {
    _tolerantTimer = 0.0f;
    return false;
  }
  _tolerantTimer += Engine::Time::deltaTime();
  if (_tolerantTimer > _tolerantTime) {
    t->SetPosition(Engine::Vector3(m_Target.x, position.y, m_Target.z));
    return true;
  }
  return false;
}

NavMove::MoveEndHandler NavMove::EndMove() {
  MoveEndHandler handler = std::move(m_MoveEndHandler);
  m_MoveEndHandler = nullptr;
  if (_curRoutine) {
    StopCoroutine(_curRoutine);
    _curRoutine = Engine::Coroutine();
  }
  move_ = 0;
  return handler;
}

void NavMove::OnMoveEnd() {
  if (!alive()) return;
  if (Engine::NavMeshAgent* agent = m_Agent.Get()) {
    if (agent->enabled()) agent->isStopped = true;
    agent->SetEnabled(false);
  }
  // The move counts as ended before its handler runs, so the handler may start the next one.
  MoveEndHandler handler = EndMove();
  if (handler) handler();
}

void NavMove::CancelMove() {
  EndMove();
}

void NavMove::Pause() {
  if (Engine::NavMeshAgent* agent = m_Agent.Get()) {
    agent->isStopped = true;
    agent->SetEnabled(false);
  }
}

void NavMove::Resume() {
  if (Engine::NavMeshAgent* agent = m_Agent.Get()) {
    agent->SetEnabled(true);
    agent->isStopped = false;
  }
}

void NavMove::Goto(const Engine::Vector3& position) {
  StartCoroutine(GotoSteps(move_, position));
}

Engine::Routine NavMove::GotoSteps(uint64_t move, Engine::Vector3 position) {
  Engine::NavMeshAgent* agent = m_Agent.Get();
  if (!agent || !agent->enabled()) {
    Engine::Log::Error("寻路已经完成，不能跳转位置");
    co_return;
  }
  agent->isStopped = true;
  agent->SetVelocity(Engine::Vector3::zero);
  agent->SetEnabled(false);
  transform()->SetPosition(position);
  co_yield nullptr;
  // The move this jump belonged to may have ended or been replaced meanwhile.
  agent = m_Agent.Get();
  if (move == 0 || move_ != move || !agent) co_return;
  agent->SetEnabled(true);
  agent->isStopped = false;
  agent->SetDestination(m_Target);
}

}  // namespace GameLogic
