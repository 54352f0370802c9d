/*
 * Keeps one static picture for the headless screen and resizes it lazily. Each call goes through
 * Current(), which compares the picture with the application's screen size and starts a clear one
 * when they differ. Reads and writes therefore work with up-to-date bounds.
 */
#include "platform/render/screen_buffer.h"

#include "platform/engine/application.h"

namespace Engine {

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
};

Picture& Current() {
  static Picture picture;
  // A negative size counts as zero, giving an empty picture.
  int w = Application::screenWidth() > 0 ? Application::screenWidth() : 0;
  int h = Application::screenHeight() > 0 ? Application::screenHeight() : 0;
  if (picture.width != w || picture.height != h) {
    picture.width = w;
    picture.height = h;
    picture.pixels.assign(static_cast<size_t>(w) * h, Color::clear);
  }
  return picture;
}

}  // namespace

int ScreenBuffer::width() {
  return Current().width;
}

int ScreenBuffer::height() {
  return Current().height;
}

Color ScreenBuffer::GetPixel(int x, int y) {
  Picture& p = Current();
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return Color::clear;
  // Rows lie one after another: at width 200, pixel (3, 2) is index 403.
  return p.pixels[static_cast<size_t>(y) * p.width + x];
}

void ScreenBuffer::SetPixel(int x, int y, const Color& color) {
  Picture& p = Current();
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  p.pixels[static_cast<size_t>(y) * p.width + x] = color;
}

void ScreenBuffer::Fill(const Color& color) {
  Picture& p = Current();
  p.pixels.assign(p.pixels.size(), color);
}

void ScreenBuffer::Reset() {
  Picture& p = Current();
  p.pixels.assign(p.pixels.size(), Color::clear);
}

}  // namespace Engine
