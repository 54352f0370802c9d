/*
 * Computes easing curves and maps them to and from their names. EaseValue clamps the time first,
 * so the formulas may assume t from 0 to 1. Both name lookups scan one table, so a new curve needs
 * an entry there as well as a case in the switch.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace Engine {

namespace {

constexpr std::array<std::pair<std::string_view, Ease>, 13> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
}};

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

}  // namespace

float EaseValue(Ease ease, float t) {
  // The negated test catches NaN, for which every ordered comparison is false.
  if (!(t > 0.0f)) t = 0.0f;  // also NaN
  if (t > 1.0f) t = 1.0f;
  constexpr float s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      // u runs from -1 to 0, which mirrors the In curve to the end of the way.
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InBack:
      // The bracket is negative for small t: at 0.2 the result is about -0.046, the pull back
      // before the start.
      return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    case Ease::InOutBack: {
      // A larger overshoot for the two half-length curves; they still meet at 0.5, where u is 1 on
      // one side and -1 on the other.
      constexpr float s2 = s * 1.525f;
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
    }
  }
  // Reached only by a value outside the enumerators, which then eases linearly.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [n, e] : kNames) {
    if (n == name) return e;
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [n, e] : kNames) {
    if (e == ease) return n;
  }
  return "Linear";
}

}  // namespace Engine
