// The interface's early frame step: places the root canvases for the screen and their cameras,
// then lets the current event system drive the pointers. It runs after the input step and
// before Start and Update; canvases and event systems install it when they are enabled.
#pragma once

namespace Engine {

class InterfaceSystem {
 public:
  // Adds the step to the current world once (and the input step before it).
  static void Install();
  // The step itself, for callers that drive a world by hand.
  static void Step();
};

}  // namespace Engine
