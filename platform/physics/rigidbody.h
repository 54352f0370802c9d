// Engine::Rigidbody: a 3D body of the headless physics. Nothing is simulated; the forces
// applied to it are recorded in order (the latest kForceLimit) so that callers and tests can
// see what was pushed. A body also makes its colliders take part in trigger contacts.
#pragma once

#include "platform/engine/call_history.h"
#include "platform/engine/component.h"
#include "platform/math/vector3.h"

namespace Engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody final : public Component {
 public:
  struct AppliedForce {
    Vector3 force;
    ForceMode mode = ForceMode::Force;
  };

  Rigidbody() = default;

  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;

  // The transform's world position.
  Vector3 position() const;
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force);
  static constexpr size_t kForceLimit = 64;
  const CallHistory<AppliedForce>& forces() const { return forces_; }
  void ClearForces() { forces_.clear(); }

 private:
  CallHistory<AppliedForce> forces_{kForceLimit};
};

}  // namespace Engine
