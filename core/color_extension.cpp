/*
 * Changes HSV components by a round trip through HSVColor, and blends alpha or whole colours.
 */
#include "core/color_extension.h"

#include "platform/math/mathf.h"

using Engine::Color;
using Engine::Mathf;

Color ColorExtension::NewH(const Color& c, int value) {
  HSVColor hsv(c);
  hsv.h = value;
  return hsv.ToRGB();
}

Color ColorExtension::NewS(const Color& c, int value) {
  HSVColor hsv(c);
  hsv.s = value;
  return hsv.ToRGB();
}

Color ColorExtension::NewV(const Color& c, int value) {
  HSVColor hsv(c);
  hsv.v = value;
  return hsv.ToRGB();
}

// Only t is clamped, not a: alpha 1 faded towards 0 with t = 0.25 gives 0.75.
Color ColorExtension::Fade(const Color& from, float a, float t) {
  return {from.r, from.g, from.b, from.a + (a - from.a) * Mathf::Clamp01(t)};
}

Color ColorExtension::Tint(const Color& from, const Color& to, float t) {
  return Color::Lerp(from, to, t);
}
