// AddForce: a development component that pushes its own rigidbody by `Force` on its first frame
// and again in each frame the space key is released. Without a rigidbody it logs one error
// line and pushes nothing. Main thread.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/math/vector3.h"
#include "platform/physics/rigidbody.h"

class AddForce final : public Engine::Component {
 public:
  AddForce() = default;

  Engine::Vector3 Force;
  Engine::Ref<Engine::Rigidbody> _rigid;

  void Start() override;
  void Update() override;
};
