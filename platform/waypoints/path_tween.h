// Engine::PathTween: the running move of a PathFollower along its path. The follower creates
// one when a move starts and drops it when the move stops or completes; holders may keep it
// (shared) and see `IsActive()` turn false. Time scale and elapsed position are what callers
// steer and read while the move runs.
#pragma once

namespace Engine {

class PathTween {
 public:
  // Multiplies the follower's speed; 0 holds the move.
  float timeScale = 1.0f;

  // Game seconds the move has advanced, already multiplied by the time scale; above 0 once it
  // moved at all.
  float Elapsed() const { return elapsed_; }
  // Distance travelled along the path, in world units.
  float ElapsedDistance() const { return distance_; }
  // Share of the path's length covered, 0 to 1.
  float ElapsedPercentage() const { return length_ > 0.0f ? distance_ / length_ : 1.0f; }
  float PathLength() const { return length_; }
  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && !paused_; }

 private:
  friend class PathFollower;
  float elapsed_ = 0.0f;
  float distance_ = 0.0f;
  float length_ = 0.0f;
  bool active_ = true;
  bool paused_ = false;
};

}  // namespace Engine
