// Engine::Rigidbody2D: a 2D body of the headless physics. Nothing is simulated; the forces
// applied to it are recorded in order (the latest kForceLimit) so that callers and tests can
// see what was pushed.
#pragma once

#include <vector>

#include "platform/engine/call_history.h"
#include "platform/engine/component.h"
#include "platform/math/vector2.h"

namespace Engine {

enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D final : public Component {
 public:
  struct AppliedForce {
    Vector2 force;
    ForceMode2D mode = ForceMode2D::Force;
  };

  Rigidbody2D() = default;

  float mass = 1.0f;
  float gravityScale = 1.0f;

  // The transform's world x and y.
  Vector2 position() const;
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
  static constexpr size_t kForceLimit = 64;
  const CallHistory<AppliedForce>& forces() const { return forces_; }
  void ClearForces() { forces_.clear(); }

 private:
  CallHistory<AppliedForce> forces_{kForceLimit};
};

}  // namespace Engine
