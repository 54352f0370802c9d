// GameLogic::NavMove: walks its object over the navigation mesh through the object's
// NavMeshAgent and calls one end handler when the move ends (arrived, stuck for more than 3 s,
// stopped). Queue points, serving characters, the move task and scripts move characters
// through it; snapshots pause it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/math/vector3.h"
#include "platform/nav/nav_mesh_agent.h"

namespace GameLogic {

enum class EPathFindingType { Direct = 0, Navmesh = 1, DirectNoTowards = 2 };

class NavMove final : public Engine::Component {
 public:
  using MoveEndHandler = std::function<void()>;

  NavMove() = default;

  // Arrival tolerance: horizontal distance to the target.
  float threshold = 0.1f;
  Engine::Ref<Engine::NavMeshAgent> m_Agent;
  MoveEndHandler m_MoveEndHandler;
  // The sampled target of the current move.
  Engine::Vector3 m_Target;
  float baseSpeed = 0.0f;
  float speedMul = 1.0f;
  Engine::Coroutine _curRoutine;
  // Position seen by the previous stuck check (x and z are used).
  Engine::Vector3 _lastPos;
  float _tolerantTimer = 0.0f;
  float _tolerantTime = 3.0f;

  // The agent's current speed; 0 without an agent.
  float Speed() const;
  void ChangeSpeed(float speed);
  void ChangeSpeedMul(float mul);
  // Starts a move; a handler of an earlier move that has not ended is dropped uncalled. When
  // the mover already stands at the target, the handler runs before this returns.
  void SetDestination(const Engine::Vector3& target, MoveEndHandler moveEndHandler);
  void Stop() { OnMoveEnd(); }
  // Ends the current move and calls its handler (at most once per move).
  void OnMoveEnd();
  void Pause();
  void Resume();
  // Places the object at position during a move; the move goes on one frame later.
  void Goto(const Engine::Vector3& position);
  // Ends the current move without calling its handler (a reverted run's move must not act).
  void CancelMove();

  // The squared horizontal distance to m_Target is at most threshold squared.
  bool CheckDistance() const;
  // The stuck rule: true (after placing the object at the target) once the mover has made no
  // horizontal progress for more than _tolerantTime seconds of game time.
  bool FaultTolerant();
  // A move is under way (started and not ended).
  bool isMoving() const { return move_ != 0; }

  void Awake() override;

 private:
  Engine::Routine ArrivalCheck(uint64_t move);
  Engine::Routine GotoSteps(uint64_t move, Engine::Vector3 position);
  // Stops the arrival check and takes the handler out; the move counts as ended.
  MoveEndHandler EndMove();

  uint64_t move_ = 0;  // serial of the current move; 0 when none
  uint64_t nextMove_ = 0;
};

}  // namespace GameLogic
