/*
 * Reverts act on a mover or a serving character only while it still exists.
 */
#include "world/nav_snapshots.h"

#include "world/server.h"

namespace GameLogic {

void NavMoveSnapshot::Revert() {
  NavMove* mover = _navMove.Get();
  if (!mover || !mover->alive()) return;
  // CancelMove does not touch the agent, so Pause has to switch it off or it could keep walking.
  mover->Pause();
  mover->CancelMove();
}

void ServerSnapshot::Revert() {
  Engine::GameObject* go = _go.Get();
  if (!go || !go->alive()) return;
  if (auto* server = go->GetComponent<Server>()) server->Move();
}

}  // namespace GameLogic
