// GameSettingCamera: gives the canvas on its object the camera of the scene object "UICamera"
// when it is created (the canvas keeps its camera when there is none).
#pragma once

#include "platform/engine/component.h"

class GameSettingCamera : public Engine::Component {
 public:
  void Awake() override;
};
