#include "platform/engine/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

Random::State Seeded(int32_t seed) {
  // Spread the seed over the four words (the multiplier of the Mersenne Twister's seeding),
  // so that nearby seeds start far apart and no state is all zero.
  Random::State s;
  s.s0 = static_cast<uint32_t>(seed);
  s.s1 = s.s0 * 1812433253u + 1u;
  s.s2 = s.s1 * 1812433253u + 1u;
  s.s3 = s.s2 * 1812433253u + 1u;
  return s;
}

Random::State& Current() {
  static Random::State state = Seeded(0);
  return state;
}

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

void Random::InitState(int32_t seed) {
  Current() = Seeded(seed);
}

Random::State Random::state() {
  return Current();
}

void Random::SetState(const State& state) {
  // xorshift never leaves the all-zero state; treat it as seed 0.
  Current() = (state == State{}) ? Seeded(0) : state;
}

uint32_t Random::NextUInt() {
  // Marsaglia's xorshift128.
  State& s = Current();
  uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (min >= max) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int32_t>(static_cast<int64_t>(min) + NextUInt() % span);
}

float Random::value() {
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
  const float t = value();
  if (t >= 1.0f) return max;  // exact top, free of rounding
  const float span = max - min;
  // A span past the float range (±1.8e38 and wider) is weighed end by end instead.
  if (!std::isfinite(span) && std::isfinite(min) && std::isfinite(max)) return min * (1.0f - t) + max * t;
  return min + span * t;
}

Vector3 Random::onUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float angle = value() * kTwoPi;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
  const Vector3 direction = onUnitSphere();
  const float radius = std::cbrt(value());
  return {direction.x * radius, direction.y * radius, direction.z * radius};
}

Vector2 Random::insideUnitCircle() {
  const float angle = value() * kTwoPi;
  const float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Quaternion Random::rotation() {
  // Shoemake's uniform rotation from three uniform numbers.
  const float u1 = value();
  const float u2 = value() * kTwoPi;
  const float u3 = value() * kTwoPi;
  const float a = std::sqrt(std::max(0.0f, 1.0f - u1));
  const float b = std::sqrt(u1);
  Quaternion q(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length > 0.0f) q = Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
  return q;
}

}  // namespace Engine
