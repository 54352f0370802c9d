/*
 * Stores a home pose in Awake; Move sends the NavMove back there, and the arrival handler restores
 * the idle state and facing.
 */
#include "world/server.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"

void Server::Awake() {
  orginV3 = transform()->position();
  orginRotation = transform()->rotation();
  navMove = GetComponent<GameLogic::NavMove>();
  animator = GetComponent<Engine::Animator>();
}

void Server::Move() {
  GameLogic::NavMove* mover = navMove.Get();
  if (!mover) {
    Engine::Log::Error("Server " + name() + " has no NavMove and cannot walk back");
    return;
  }
  mover->Resume();
  if (Engine::Animator* a = animator.Get()) a->Play("Walk");
  // The handler keeps a Ref instead of this, so it can return early if the component is gone.
  Engine::Ref<Server> self(this);
  mover->SetDestination(orginV3, [self] {
    Server* server = self.Get();
    if (!server) return;
    if (Engine::Animator* a = server->animator.Get()) a->Play("Idle");
    server->transform()->SetRotation(server->orginRotation);
  });
}
