// DayNightManager: drives the animator of the site's day, dusk and night look from the hour set
// in the scene. The host never advances the hour; the phase is applied again every frame.
#pragma once

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class DayNightManager final : public Engine::Component {
 public:
  enum class Type { None = 0, Day = 1, Dust = 2, Night = 3 };

  DayNightManager() = default;

  Type type = Type::None;
  // Seconds per hour of the animation.
  float secPerClock = 1.0f;
  int dayClock = 6;
  int dustClock = 18;
  int nightClock = 20;
  // The current hour, 0 to 23.
  int clock = 12;
  Engine::Ref<Engine::Animator> animator;

  // Sets the animator's int "Clock" and the phase of `clock`; plays the phase's state on its
  // first hour only.
  void OnHourChange();

  void Awake() override;
  void Update() override;
};
