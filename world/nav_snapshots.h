// The snapshot kinds that act on movers: NavMoveSnapshot pauses a NavMove on playback and
// ends its move, so a reverted move never teleports or calls its handler later;
// ServerSnapshot walks a serving character home (it reports the kind Destroy, which it shares
// with the destroy and active-state snapshots).
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "world/nav_move.h"
#include "world/snapshot_base.h"

namespace GameLogic {

class NavMoveSnapshot : public SnapshotBase {
 public:
  explicit NavMoveSnapshot(NavMove* navMove) : _navMove(navMove) {}
  GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::NavMove; }
  void Revert() override;
  void Record() override {}

  Engine::Ref<NavMove> _navMove;
};

class ServerSnapshot : public SnapshotBase {
 public:
  explicit ServerSnapshot(Engine::GameObject* go) : _go(go) {}
  GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::Destroy; }
  // Server::Move when the object still exists and carries a Server.
  void Revert() override;
  void Record() override {}

  Engine::Ref<Engine::GameObject> _go;
};

}  // namespace GameLogic
