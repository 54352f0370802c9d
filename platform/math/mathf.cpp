/*
 * Implements the longer scalar helpers: list minima and maxima, integer conversion, interpolation,
 * angle arithmetic, spring smoothing and powers of two. The angle functions work in degrees and
 * rest on Repeat, which folds a difference into one turn before it is moved to the shorter side.
 * Their results are not folded back, so an angle may run past 360. Apart from the spring velocity
 * that callers pass by reference and must keep between steps, nothing is stored.
 */
#include "platform/math/mathf.h"

#include <climits>

namespace Engine {

namespace {

// Float to int as the device's processor converts: saturating at the int range, NaN as 0.
// A plain cast would be undefined for those inputs.
int SaturatingToInt(float f) {
  // NaN compares false with both bounds below and would otherwise reach the cast.
  if (std::isnan(f)) return 0;
  // INT_MAX has no exact float, so the test uses 2^31, the first float above the int range.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

}  // namespace

float Mathf::Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float result = *values.begin();
  for (float v : values) {
    if (v < result) result = v;
  }
  return result;
}

int Mathf::Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int result = *values.begin();
  for (int v : values) {
    if (v < result) result = v;
  }
  return result;
}

float Mathf::Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float result = *values.begin();
  for (float v : values) {
    if (v > result) result = v;
  }
  return result;
}

int Mathf::Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int result = *values.begin();
  for (int v : values) {
    if (v > result) result = v;
  }
  return result;
}

float Mathf::Round(float f) {
  // Independent of the floating-point rounding mode: std::round takes halves away from zero,
  // so an exact half is corrected to the even neighbour.
  float rounded = std::round(f);
  // 2.5 halves to 1.25, rounds to 1 and doubles to 2; 3.5 halves to 1.75 and gives 4.
  if (std::fabs(f - std::trunc(f)) == 0.5f) rounded = 2.0f * std::round(f * 0.5f);
  return rounded;
}

int Mathf::FloorToInt(float f) {
  return SaturatingToInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
  return SaturatingToInt(std::ceil(f));
}
int Mathf::RoundToInt(float f) {
  return SaturatingToInt(Round(f));
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
  // A reversed range works too, as both differences change sign: 12.5 between 20 and 10 gives
  // 0.75.
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0.0f;
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float deltaAngle = DeltaAngle(current, target);
  // Returns the target as the caller wrote it: 350 towards 10 with a limit of 30 gives 10, not
  // 370.
  if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
  target = current + deltaAngle;
  return MoveTowards(current, target, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::Repeat(float t, float length) {
  // Floor, unlike truncation, lifts negative input: -1 over 3 becomes -1 + 3 = 2. The clamp
  // absorbs rounding that would step just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // The lower bound keeps omega finite when smoothTime is zero or negative.
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x, the decay over this step.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;

  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Moved along with the clamped change, so that target + change is still current.
  target = current - change;

  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;

  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    // Standing on the target also lands here, since both comparisons are then false unless the
    // output rises above it.
    output = originalTo;
    // At the target the spring is at rest (also for a zero step, which must not give NaN).
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value > (1 << 30)) return 0;
  // Subtracting one first keeps exact powers: 64 becomes 63 and returns to 64, while 65 becomes
  // 64, fills to 127 and gives 128.
  unsigned v = static_cast<unsigned>(value) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1);
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  int next = NextPowerOfTwo(value);
  if (next == 0) return 1 << 30;
  int previous = next >> 1;
  // A tie goes up: 96 is 32 from both 64 and 128 and gives 128.
  return value - previous < next - value ? previous : next;
}

}  // namespace Engine
