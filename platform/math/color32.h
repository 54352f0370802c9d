// A colour of four bytes (`Color32`, r g b a, 0 to 255): textures, vertex colours and stored
// byte colours. Converts to and from `Color`; equality is exact.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/color.h"

namespace Engine {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
  // Each channel: the nearest integer (halves to even) of clamp01(c) * 255; NaN gives 0.
  explicit Color32(const Color& c);
  // Each channel: byte / 255.
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  // 0 to 3 are r, g, b, a; any other index raises ArgumentError.
  uint8_t& operator[](int index);
  uint8_t operator[](int index) const;

  // "RGBA(255, 0, 0, 255)".
  std::string ToString() const;

  // Per channel a + (b - a) * t truncated to a byte; t clamped to [0, 1].
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

  friend constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }
};

}  // namespace Engine
