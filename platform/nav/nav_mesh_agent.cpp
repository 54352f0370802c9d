/*
 * Moves an object in a straight line towards a stored destination, one step per Update, without
 * consulting the navigation mesh. Arrival leaves the path set, so later steps just report zero
 * velocity.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace Engine {

namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled()) {
    Log::Error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  if (!Finite(target)) return false;
  destination_ = target;
  hasPath_ = true;
  return true;
}

void NavMeshAgent::Warp(const Vector3& position) {
  if (Finite(position)) transform()->SetPosition(position);
}

void NavMeshAgent::Step(float deltaTime) {
  // The negated comparisons also catch NaN, and a zero delta must stop here because velocity is
  // divided by it below.
  if (!hasPath_ || isStopped || blocked || !(deltaTime > 0.0f) || !(speed > 0.0f)) {
    velocity_ = Vector3::zero;
    return;
  }
  Transform* t = transform();
  Vector3 position = t->position();
  Vector3 toTarget = destination_ - position;
  float distance = toTarget.magnitude();
  if (!(distance > 0.0f)) {
    velocity_ = Vector3::zero;
    return;
  }
  float step = speed * deltaTime;
  // At speed 2, delta 1 and distance 5 the agent covers 2/5 of the way; a longer step lands
  // exactly on the destination.
  Vector3 next = step >= distance ? destination_ : position + toTarget * (step / distance);
  velocity_ = (next - position) / deltaTime;
  t->SetPosition(next);
}

void NavMeshAgent::Update() {
  Step(Time::deltaTime());
}

}  // namespace Engine
