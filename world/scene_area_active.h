// SceneAreaActive: hides its own object on its first frame, so an area can be laid out visible
// in the scene file and start hidden.
#pragma once

#include "platform/engine/component.h"

class SceneAreaActive final : public Engine::Component {
 public:
  SceneAreaActive() = default;

  void Start() override;
};
