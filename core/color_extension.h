// ColorExtension: copies of a colour with one channel, one HSV component (through HSVColor's
// integer scales) or the alpha changed, and fading and tinting. Host-internal.
#pragma once

#include "persistence/hsv_color.h"
#include "platform/math/color.h"

class ColorExtension {
 public:
  using Color = Engine::Color;

  static Color NewR(const Color& c, float value) { return {value, c.g, c.b, c.a}; }
  static Color NewG(const Color& c, float value) { return {c.r, value, c.b, c.a}; }
  static Color NewB(const Color& c, float value) { return {c.r, c.g, value, c.a}; }
  static Color NewA(const Color& c, float value) { return {c.r, c.g, c.b, value}; }
  static HSVColor ToHSV(const Color& c) { return HSVColor(c); }
  // Hue 0 to 359, saturation and value 0 to 255; the result is HSVColor's colour (alpha 1).
  static Color NewH(const Color& c, int value);
  static Color NewS(const Color& c, int value);
  static Color NewV(const Color& c, int value);
  // Alpha moved from from.a towards a by t clamped to [0, 1].
  static Color Fade(const Color& from, float a, float t);
  // Every channel moved towards to by t clamped to [0, 1].
  static Color Tint(const Color& from, const Color& to, float t);
};
