// GameLogic::SnapshotBase: one undo entry of a behaviour run's snapshot log: it captures a
// target's state (Record) and puts it back (Revert). GameLogic::ESnapType is its kind; the log
// keeps one snapshot per key object and kind.
#pragma once

#include <string>

namespace GameLogic {

// The destroy, active-state and walk-back snapshots share Destroy, so a key object keeps only
// the first of them.
enum class ESnapType { Destroy = 0, Position = 1, Animator = 2, NavMove = 3, SplineMove = 4 };

// "Destroy" ... "SplineMove"; the number as text for any other value.
std::string ESnapTypeName(ESnapType type);

class SnapshotBase {
 public:
  virtual ~SnapshotBase() = default;
  virtual GameLogic::ESnapType ESnapType() const = 0;
  // Restores what the last Record captured; does nothing once the target has been destroyed.
  // May be called any number of times.
  virtual void Revert() = 0;
  // Captures the target's current state.
  virtual void Record() = 0;

 protected:
  SnapshotBase() = default;
  SnapshotBase(const SnapshotBase&) = default;
  SnapshotBase& operator=(const SnapshotBase&) = default;
};

}  // namespace GameLogic
