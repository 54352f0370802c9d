/*
 * Moves followers along a copy of their path's points, taken when the move starts. Enabling a
 * follower puts it in a shared list, and one late frame system calls Advance on each entry.
 * Advance spends the frame's distance segment by segment, reporting waypoints on the way, and
 * places the object once at the end. Handlers may stop or restart the move, so the current tween
 * is compared with the one the step began with.
 */
#include "platform/waypoints/path_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Engine {

namespace {

// The enabled followers in enabling order, stepped by one late frame system that exists while
// the list is not empty. Entries removed during a pass are nulled and compacted afterwards.
struct FollowerSystem {
  std::vector<PathFollower*> followers;
  int systemId = 0;
  bool stepping = false;

  void Add(PathFollower* follower) {
    followers.push_back(follower);
    if (systemId == 0) {
      systemId = World::Current().AddFrameSystem(FramePhase::Late, [this] { Step(); });
    }
  }

  void Remove(PathFollower* follower) {
    auto it = std::find(followers.begin(), followers.end(), follower);
    if (it == followers.end()) return;
    // Step is walking the list by index; erasing here would shift the next follower into this slot
    // and skip it.
    if (stepping) {
      *it = nullptr;
      return;
    }
    followers.erase(it);
    ReleaseIfEmpty();
  }

  void Step() {
    stepping = true;
    float delta = Time::deltaTime();
    // Followers enabled during the pass wait for the next frame.
    for (size_t i = 0, n = followers.size(); i < n; ++i) {
      if (PathFollower* f = followers[i]) f->Advance(delta);
    }
    stepping = false;
    std::erase(followers, nullptr);
    ReleaseIfEmpty();
  }

  void ReleaseIfEmpty() {
    if (followers.empty() && systemId != 0) {
      World::Current().RemoveFrameSystem(systemId);
      systemId = 0;
    }
  }
};

FollowerSystem& System() {
  static FollowerSystem system;
  return system;
}

// A zero direction, as between two points at the same place, has no facing, so the old rotation
// stays.
void Face(Transform* t, const Vector3& direction) {
  if (direction.sqrMagnitude() > Vector3::kEpsilon * Vector3::kEpsilon) t->SetForward(direction);
}

}  // namespace

void PathFollower::SetPath(WaypointPath* path) {
  pathContainer = path;
}

void PathFollower::StartMove() {
  WaypointPath* path = pathContainer.Get();
  if (!path) {
    Log::Warning("PathFollower \"" + name() + "\": no path to move along");
    return;
  }
  path->GetPathPoints(points_);
  if (points_.empty()) {
    Log::Warning("PathFollower \"" + name() + "\": path \"" + path->name() + "\" has no waypoints");
    return;
  }
  // Whoever still holds the old tween sees it turn inactive; movementEnd is not called for a
  // restart.
  if (tween_) tween_->active_ = false;
  tween_ = std::make_shared<PathTween>();
  for (size_t i = 1; i < points_.size(); ++i)
    tween_->length_ += Vector3::Distance(points_[i - 1], points_[i]);
  currentPoint_ = 0;
  direction_ = 1;
  segmentDone_ = 0.0f;
  pauseLeft_ = 0.0f;
  transform()->SetPosition(points_[0]);
  if (points_.size() > 1) Face(transform(), points_[1] - points_[0]);
  if (waypointReached) {
    auto running = tween_;
    waypointReached(0);
    if (tween_ != running) return;
  }
}

void PathFollower::Stop() {
  if (!tween_) return;
  tween_->active_ = false;
  tween_.reset();
}

// Zero, negative and undefined times all become 0, which waits for Resume.
void PathFollower::Pause(float seconds) {
  if (!tween_) return;
  tween_->paused_ = true;
  pauseLeft_ = seconds > 0.0f ? seconds : 0.0f;
}

void PathFollower::Resume() {
  if (!tween_) return;
  tween_->paused_ = false;
  pauseLeft_ = 0.0f;
}

// The tween is moved out before movementEnd runs, so the handler sees isMoving() false and can
// start a new move that nothing here drops afterwards.
void PathFollower::Finish() {
  auto done = std::move(tween_);
  done->active_ = false;
  if (movementEnd) movementEnd();
}

void PathFollower::Advance(float delta) {
  if (!tween_) return;
  if (tween_->paused_) {
    if (pauseLeft_ <= 0.0f) return;
    // The pause runs on unscaled delta, whatever the tween's time scale. The step that ends it
    // does not move: Pause(1) with steps of 0.5 moves again in the third.
    pauseLeft_ -= delta;
    if (pauseLeft_ > 0.0f) return;
    tween_->paused_ = false;
    pauseLeft_ = 0.0f;
    return;
  }
  float scaled = delta * tween_->timeScale;
  // Written as a negation so that an undefined value is refused along with zero and negative ones.
  if (!(scaled > 0.0f)) return;
  float move = speed * scaled;
  // An infinite or undefined step has no place to end.
  if (!std::isfinite(move) || !std::isfinite(scaled)) return;
  auto running = tween_;
  running->elapsed_ += scaled;
  const int last = static_cast<int>(points_.size()) - 1;
  if (loopType != PathLoopType::none) {
    if (!(running->length_ > 0.0f)) return;  // nowhere to loop along
    // Whole laps end where they began: only the rest of the step moves, so the walk below takes
    // a bounded number of segments however fast the follower goes.
    float lap = loopType == PathLoopType::pingPong ? 2.0f * running->length_ : running->length_;
    // On a path of length 20, a step of 25 becomes 5 when looping. Waypoints of the dropped laps
    // are not reported, but elapsed time still counts the full step.
    if (move > lap) move = std::fmod(move, lap);
  }
  while (true) {
    int next = currentPoint_ + direction_;
    if (next < 0 || next > last) {
      if (loopType == PathLoopType::loop && last > 0) {
        // Looping jumps from the last point to the first without using up distance, and index 0 is
        // not reported again.
        currentPoint_ = 0;
        segmentDone_ = 0.0f;
        running->distance_ = 0.0f;
        continue;
      }
      if (loopType == PathLoopType::pingPong && last > 0) {
        // The same points are walked backwards; the travelled distance restarts at each turn.
        direction_ = -direction_;
        running->distance_ = 0.0f;
        continue;
      }
      // A path of a single point also ends here, on its first step that is not held.
      transform()->SetPosition(points_[last]);
      Finish();
      return;
    }
    float segment = Vector3::Distance(points_[currentPoint_], points_[next]);
    float remaining = segment - segmentDone_;
    // A step that exactly fills the segment counts as reaching the waypoint.
    if (move < remaining) {
      segmentDone_ += move;
      running->distance_ += move;
      break;
    }
    move -= remaining;
    running->distance_ += remaining;
    currentPoint_ = next;
    segmentDone_ = 0.0f;
    if (waypointReached) {
      waypointReached(next);
      if (tween_ != running) return;  // stopped or restarted by the handler
    }
  }
  int next = currentPoint_ + direction_;
  const Vector3& from = points_[currentPoint_];
  const Vector3& to = points_[next];
  float segment = Vector3::Distance(from, to);
  float t = segment > 0.0f ? segmentDone_ / segment : 1.0f;
  transform()->SetPosition(Vector3::LerpUnclamped(from, to, t));
  Face(transform(), to - from);
}

void PathFollower::Start() {
  if (onStart && pathContainer) StartMove();
}

void PathFollower::OnEnable() {
  System().Add(this);
}

// The tween is kept, so a move goes on from where it was once the follower is enabled again.
void PathFollower::OnDisable() {
  System().Remove(this);
}

void PathFollower::OnDestroy() {
  System().Remove(this);
  Stop();
}

}  // namespace Engine
