// Engine::ScreenBuffer: the headless screen's last picture, the application's screen size
// (app.json's screen facts) in `Color` pixels with row 0 at the bottom. Nothing draws into it;
// tests and tools fill it, and reads of the screen (Texture2DExtension::CaptureScreen) copy from
// it. Main thread only.
#pragma once

#include <vector>

#include "platform/math/color.h"

namespace Engine {

class ScreenBuffer {
 public:
  // The screen's size now (Application::screenWidth/screenHeight); the buffer follows a change of
  // size on its next use, starting clear again.
  static int width();
  static int height();
  // Clear outside the screen.
  static Color GetPixel(int x, int y);
  // Nothing outside the screen.
  static void SetPixel(int x, int y, const Color& color);
  // Every pixel the same colour.
  static void Fill(const Color& color);
  // Drops the picture; for tests.
  static void Reset();
};

}  // namespace Engine
