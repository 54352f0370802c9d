// Engine::PathFollower: moves its own object along a WaypointPath at `speed` world units per
// second of game time, facing its direction of travel. The movement runs in the frame's late
// systems (after routines, before LateUpdate). While a move runs, `tween()` gives its
// PathTween (time scale, elapsed position). Used by the trucks and by scripts.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/waypoints/path_tween.h"
#include "platform/waypoints/waypoint_path.h"

namespace Engine {

enum class PathLoopType { none = 0, loop = 1, pingPong = 2 };

class PathFollower final : public Component {
 public:
  PathFollower() = default;

  Ref<WaypointPath> pathContainer;
  float speed = 5.0f;
  // Starts the move in Start when a path is set.
  bool onStart = false;
  PathLoopType loopType = PathLoopType::none;

  // Called when the follower reaches a waypoint (its index; 0 at the start) and when a move
  // ends at the path's last point (not for loops).
  std::function<void(int)> waypointReached;
  std::function<void()> movementEnd;

  void SetPath(WaypointPath* path);
  // Starts from the path's first point; a path with no waypoints logs a warning and does not
  // move. Restarts a running move.
  void StartMove();
  // Ends the move; the tween is dropped.
  void Stop();
  // Holds the move; with a positive time it resumes by itself after that many game seconds,
  // with 0 it waits for Resume.
  void Pause(float seconds = 0.0f);
  void Resume();

  bool isMoving() const { return tween_ != nullptr; }
  bool isPaused() const { return tween_ && tween_->paused_; }
  // The running move, or null.
  const std::shared_ptr<PathTween>& tween() const { return tween_; }
  int currentPoint() const { return currentPoint_; }

  // One movement step of delta game seconds; the late frame system calls it for every
  // enabled follower.
  void Advance(float delta);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Finish();

  std::shared_ptr<PathTween> tween_;
  std::vector<Vector3> points_;
  int currentPoint_ = 0;  // index of the waypoint the current segment starts from
  int direction_ = 1;     // ping-pong direction
  float segmentDone_ = 0.0f;
  float pauseLeft_ = 0.0f;
};

}  // namespace Engine
