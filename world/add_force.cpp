/*
 * Start looks the rigidbody up once and keeps the reference; Update tests it before every push, so
 * without a body a key release does nothing.
 */
#include "world/add_force.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

void AddForce::Start() {
  _rigid = GetComponent<Engine::Rigidbody>();
  if (!_rigid) {
    Engine::Log::Error("AddForce on " + name() + ": no Engine.Rigidbody on the object; nothing is pushed");
    return;
  }
  _rigid->AddForce(Force);
}

void AddForce::Update() {
  if (!Engine::Input::GetKeyUp(Engine::KeyCode::Space)) return;
  if (Engine::Rigidbody* body = _rigid.Get()) body->AddForce(Force);
}
