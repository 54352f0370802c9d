/*
 * Answers time queries from the current world's TimeState, which RunFrame and the fixed-step loop
 * fill in. Most readings hold still within a frame, but the realtime ones ask the clock on each
 * call. While a fixed step runs, delta and game time switch to the fixed values, so the same
 * script code works in both kinds of update.
 */
#include "platform/engine/time.h"

#include <cmath>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/errors.h"
#include "platform/engine/world_internal.h"

namespace Engine {

namespace {
// Looked up on each call rather than cached, since World::Reset replaces the state behind it.
TimeState& T() {
  return World::Current().impl().time;
}
}  // namespace

void ManualClock::Advance(double seconds) {
  // Written as a negated comparison so that NaN, which fails every ordered comparison, is refused
  // too.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
    throw ArgumentError("ManualClock::Advance needs a non-negative step: " + std::to_string(seconds));
  }
  now_ += seconds;
}

float Time::deltaTime() {
  return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float Time::time() {
  return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
  // Kept in double; the float version above is rounded from this one, so long sessions should
  // prefer the double.
  return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::unscaledTime() {
  return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
  return World::Current().clock().Now();
}
float Time::timeScale() {
  return T().timeScale;
}

// Zero is allowed and pauses game time; the new scale first counts when the next RunFrame computes
// its delta.
void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    throw ArgumentError("Time scale can't be set to a negative or non-finite value: " +
                        std::to_string(scale));
  }
  T().timeScale = scale;
}

float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float step) {
  // Zero is refused because the fixed-step loop divides by the step and advances by it.
  if (!(step > 0.0f) || !std::isfinite(step)) {
    throw ArgumentError("Fixed delta time must be positive: " + std::to_string(step));
  }
  T().fixedDeltaTime = step;
}

float Time::fixedTime() {
  return static_cast<float>(T().fixedTime);
}
float Time::maximumDeltaTime() {
  return T().maximumDeltaTime;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0.0f))
    throw ArgumentError("Maximum delta time must be positive: " + std::to_string(seconds));
  T().maximumDeltaTime = seconds;
}

int Time::frameCount() {
  return T().frameCount;
}
bool Time::inFixedTimeStep() {
  return T().inFixedStep;
}

}  // namespace Engine
