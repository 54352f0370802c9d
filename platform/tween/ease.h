// Engine::Ease: the easing curves of the tween library, by value and by name. Components pick
// an ease by name in scene fields ("OutQuad"); tweens without one use kDefaultEase.
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

// What a tween eases with when nothing else is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The overshoot of the Back eases.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased share of the way at t (0 to 1; t outside is clamped). Back eases overshoot.
float EaseValue(Ease ease, float t);

// By member name, case-sensitive ("InSine"); nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace Engine
