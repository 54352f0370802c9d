/*
 * Converts between RGB floats and integer hue, saturation and value, and steps those integers.
 * Float input passes through Scaled, which rejects what an int cannot hold, while the steppers
 * work in 64 bits and narrow at the end through ToInt. The member steppers hand one component, and
 * for ping-pong its direction too, by reference to a shared helper.
 */
#include "persistence/hsv_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/errors.h"

namespace {

int Scaled(float value, int scale, const char* name) {
  float product = value * static_cast<float>(scale);
  // 2^31 is exact as a float and INT_MAX is not, so the upper bound is excluded with >= while
  // -2^31 itself is allowed. The check must precede the cast, which is undefined for values out of
  // range.
  if (!std::isfinite(product) || product >= 2147483648.0f || product < -2147483648.0f) {
    throw Engine::ArgumentError(std::string("HSVColor.") + name + " cannot be set to " +
                                std::to_string(value));
  }
  return static_cast<int>(std::nearbyint(product));  // the default rounding mode: halves to even
}

int ToInt(int64_t value, const char* name) {
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    throw Engine::ArgumentError(std::string("HSVColor step leaves the int range for ") + name);
  }
  return static_cast<int>(value);
}

void CheckBounds(int min, int max) {
  if (min >= max) {
    throw Engine::ArgumentError("HSVColor step needs min below max, got " + std::to_string(min) + " and " +
                                std::to_string(max));
  }
}

void Loop(int& field, int delta, int min, int max, const char* name) {
  CheckBounds(min, max);
  int64_t span = int64_t{max} - min;
  int64_t value = int64_t{field} + delta;
  // Closed forms of "while above max subtract the span; while below min add it".
  if (value > max) value -= (value - max + span - 1) / span * span;
  // The division rounds up to whole spans: 5 - 20 = -15 with bounds 0 and 359 gives (15 + 358) /
  // 359 = 1 span, so 344.
  if (value < min) value += (min - value + span - 1) / span * span;
  field = ToInt(value, name);
}

void Pingpong(int& field, int& sign, int delta, int min, int max, const char* name) {
  CheckBounds(min, max);
  int64_t span = int64_t{max} - min;
  int64_t quotient = delta / span;  // truncated toward zero
  // From 0, delta 400 over span 359 has quotient 1 and remainder 41; odd means backwards, so the
  // field becomes -41. The remainder's own sign is dropped below, so delta -20 steps up by 20.
  sign = quotient % 2 != 0 ? -1 : 1;
  int64_t step = delta - quotient * span;
  field = ToInt(int64_t{field} + (step < 0 ? -step : step) * sign, name);
}

}  // namespace

void HSVColor::Set(int newH, int newS, int newV) {
  h = newH;
  s = newS;
  v = newV;
}

void HSVColor::Set(const Engine::Color& color) {
  float maxC = std::max({color.r, color.g, color.b});
  float minC = std::min({color.r, color.g, color.b});
  float delta = maxC - minC;
  float hue = 0;
  // Without a spread the colour is grey and the hue stays 0, which also avoids a division by zero.
  if (delta > 0) {
    if (maxC == color.r) {
      hue = (color.g - color.b) / delta;
    } else if (maxC == color.g) {
      hue = 2 + (color.b - color.r) / delta;
    } else {
      hue = 4 + (color.r - color.g) / delta;
    }
    hue /= 6;
    // Magenta gives (0 - 1) / 1 / 6 = -0.167, moved to 0.833 and stored as 299.
    if (hue < 0) hue += 1;
  }
  float saturation = maxC > 0 ? delta / maxC : 0;
  SetH(hue);
  SetS(saturation);
  SetV(maxC);
}

void HSVColor::Set(const HSVColor& other) {
  Set(other.h, other.s, other.v);
}

void HSVColor::SetH(float value) {
  h = Scaled(value, maxH, "H");
}
void HSVColor::SetS(float value) {
  s = Scaled(value, maxS, "S");
}
void HSVColor::SetV(float value) {
  v = Scaled(value, maxV, "V");
}

Engine::Color HSVColor::ToRGB() const {
  float hue = H();
  float sat = S();
  float val = V();
  if (sat == 0) return {val, val, val, 1};
  float h6 = hue * 6;
  float sector = std::floor(h6);
  float f = h6 - sector;
  // Hue 1 gives sector 6, which wraps to 0 and so matches hue 0. A negative remainder is moved
  // into 0 to 5 on the next line.
  int i = static_cast<int>(std::fmod(sector, 6.0f));
  if (i < 0) i += 6;
  float p = val * (1 - sat);
  float q = val * (1 - sat * f);
  float t = val * (1 - sat * (1 - f));
  switch (i) {
    case 0:
      return {val, t, p, 1};
    case 1:
      return {q, val, p, 1};
    case 2:
      return {p, val, t, 1};
    case 3:
      return {p, q, val, 1};
    case 4:
      return {t, p, val, 1};
    default:
      return {val, p, q, 1};
  }
}

std::string HSVColor::ToString() const {
  return "(" + std::to_string(h) + ", " + std::to_string(s) + ", " + std::to_string(v) + ")";
}

void HSVColor::LoopH(int delta, int min, int max) {
  Loop(h, delta, min, max, "h");
}
void HSVColor::LoopS(int delta, int min, int max) {
  Loop(s, delta, min, max, "s");
}
void HSVColor::LoopV(int delta, int min, int max) {
  Loop(v, delta, min, max, "v");
}
void HSVColor::PingpongH(int delta, int min, int max) {
  Pingpong(h, signH, delta, min, max, "h");
}
void HSVColor::PingpongS(int delta, int min, int max) {
  Pingpong(s, signS, delta, min, max, "s");
}
void HSVColor::PingpongV(int delta, int min, int max) {
  Pingpong(v, signV, delta, min, max, "v");
}
