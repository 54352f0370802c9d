/*
 * Turns the hour into one of three phases, on Awake and again on every Update, and passes it to
 * the animator and to type.
 */
#include "world/day_night_manager.h"

void DayNightManager::Awake() {
  type = Type::None;
  if (Engine::Animator* a = animator.Get()) a->SetFloat("Speed", 1.0f / secPerClock);
  OnHourChange();
}

void DayNightManager::Update() {
  OnHourChange();
}

void DayNightManager::OnHourChange() {
  Engine::Animator* a = animator.Get();
  auto apply = [&](int phase, int firstHour, const char* state, Type next) {
    if (a) {
      a->SetInteger("Clock", phase);
      if (clock == firstHour) a->Play(state);
    }
    type = next;
  };
  if (dayClock <= clock && clock < dustClock) apply(0, dayClock, "Day", Type::Day);
  if (dustClock <= clock && clock < nightClock) apply(1, dustClock, "Dust", Type::Dust);
  // Night is whatever the day range leaves, so it spans midnight: with 6 and 20, both 21 and 3 are
  // night.
  if (!(dayClock <= clock && clock < nightClock)) apply(2, nightClock, "Night", Type::Night);
}
