/*
 * Converts float colours to bytes, and blends, indexes and prints Color32 values. Conversion
 * rounds to the nearest byte while blending truncates, so the two can differ by one for the same
 * fraction.
 */
#include "platform/math/color32.h"

#include <cmath>

#include "platform/engine/errors.h"

namespace Engine {

namespace {

uint8_t ToByte(float channel) {
  // Casting NaN to an integer is undefined in C++, so it is caught before the arithmetic.
  if (std::isnan(channel)) return 0;
  return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

// Truncates like a byte cast, kept inside the byte range for t outside [0, 1].
uint8_t LerpByte(uint8_t a, uint8_t b, float t) {
  // The bytes promote to int, so b - a may be negative when the channel falls.
  float value = a + (b - a) * t;
  // Written as a negated test so that NaN also ends up as 0.
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

uint8_t& Color32::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
  }
  throw ArgumentError("Invalid Color32 index " + std::to_string(index));
}

uint8_t Color32::operator[](int index) const {
  return const_cast<Color32&>(*this)[index];
}

std::string Color32::ToString() const {
  // std::to_string promotes the byte to int and prints a number, not a character.
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
         std::to_string(a) + ")";
}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
  return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

}  // namespace Engine
