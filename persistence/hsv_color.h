// A colour as integer hue (0-359), saturation and value (0-255) with wrapping and ping-pong
// steppers; the colour helpers convert through it. Not visible to scripts.
#pragma once

#include <string>

#include "platform/math/color.h"

class HSVColor {
 public:
  static constexpr int minH = 0;
  static constexpr int maxH = 359;
  static constexpr int minS = 0;
  static constexpr int maxS = 255;
  static constexpr int minV = 0;
  static constexpr int maxV = 255;

  int h = 0;
  int s = 0;
  int v = 0;
  // Directions of the last ping-pong step.
  int signH = 1;
  int signS = 1;
  int signV = 1;

  HSVColor() = default;
  HSVColor(int h, int s, int v) : h(h), s(s), v(v) {}
  explicit HSVColor(const Engine::Color& color) { Set(color); }
  // Copies h, s and v; the directions start at 1.
  HSVColor(const HSVColor& other) : h(other.h), s(other.s), v(other.v) {}
  HSVColor& operator=(const HSVColor& other) = default;

  void Set(int h, int s, int v);  // unchecked
  void Set(const Engine::Color& color);
  void Set(const HSVColor& other);  // h, s and v, not the directions

  // h / 359, s / 255, v / 255. The setters store the value times 359 (255) rounded half to
  // even; NaN, infinities and products outside the int range raise Engine::ArgumentError.
  float H() const { return static_cast<float>(h) / maxH; }
  float S() const { return static_cast<float>(s) / maxS; }
  float V() const { return static_cast<float>(v) / maxV; }
  void SetH(float value);
  void SetS(float value);
  void SetV(float value);

  // The RGB colour of (H, S, V), alpha 1; SetRgb is Set(color).
  Engine::Color rgb() const { return ToRGB(); }
  void SetRgb(const Engine::Color& color) { Set(color); }
  Engine::Color ToRGB() const;

  std::string ToString() const;  // "(120, 255, 128)"

  // Wrap by the span max - min (so with the defaults 360 becomes 1). Ping-pong adds the
  // remainder of delta over the span in the direction given by the parity of the quotient;
  // the result is not clamped. min must be below max, otherwise Engine::ArgumentError.
  void LoopH(int delta, int min = minH, int max = maxH);
  void LoopS(int delta, int min = minS, int max = maxS);
  void LoopV(int delta, int min = minV, int max = maxV);
  void PingpongH(int delta, int min = minH, int max = maxH);
  void PingpongS(int delta, int min = minS, int max = maxS);
  void PingpongV(int delta, int min = minV, int max = maxV);
};
