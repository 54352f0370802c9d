// The engine's frame clocks as scripts and components read them: game time (stretched by the
// time scale, frozen within a frame), unscaled time, real time, and the fixed step.
#pragma once

namespace Engine {

class Time {
 public:
  // Game seconds of this frame: the real delta times the time scale. Inside FixedUpdate it
  // is the fixed step, as the engine reports it there.
  static float deltaTime();
  static float unscaledDeltaTime();
  // Game seconds since start-up, at the start of this frame (fixedTime inside FixedUpdate).
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  // Real seconds since start-up as the clock reads now.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  // A negative or non-finite scale raises ArgumentError.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  // A step that is not positive raises ArgumentError.
  static void SetFixedDeltaTime(float step);
  static float fixedTime();
  // Upper bound on the game time that fixed steps catch up in one frame.
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  // Frames started since start-up; the first frame is 1.
  static int frameCount();
  static bool inFixedTimeStep();
};

}  // namespace Engine
