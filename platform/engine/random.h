// The engine's single seedable random generator. Every random choice of the host (the random
// utilities, tree tasks, scripts) draws from it, so one seed replays a run. Main thread only.
#pragma once

#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class Random {
 public:
  // The generator's whole state; saving and restoring it replays the draws that follow.
  struct State {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    uint32_t s3 = 0;
    bool operator==(const State&) const = default;
  };

  // Seeds the generator; the same seed gives the same draws. The process starts as if seeded
  // with 0.
  static void InitState(int32_t seed);
  static State state();
  static void SetState(const State& state);

  // An integer in [min, max): the top is excluded; min >= max gives min.
  static int32_t Range(int32_t min, int32_t max);
  // A float between min and max, both included (in either order).
  static float Range(float min, float max);
  // A float in [0, 1], both included.
  static float value();

  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  // A uniformly distributed rotation (unit quaternion).
  static Quaternion rotation();

  // The next raw 32 bits; the other draws are built on it.
  static uint32_t NextUInt();
};

}  // namespace Engine
