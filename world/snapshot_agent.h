// GameLogic::SnapshotAgent: a behaviour run's in-memory undo log. Under each key object it keeps
// at most one snapshot per kind (the earliest wins); playback goes object by object in the
// order of their first recording, the kind Destroy last. A root run creates one log and its
// sub-runs share it (held by shared pointer, since a sub-run may outlive its root).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "world/snapshot_base.h"

namespace GameLogic {

class SnapshotAgent {
 public:
  SnapshotAgent() = default;

  // Records the snapshot under go when NeedRecord allows it: captures the target's state now
  // and appends it to go's list. A dropped snapshot is never recorded. A null snapshot raises
  // ArgumentError.
  void TakeSnapshot(Engine::GameObject* go, std::shared_ptr<SnapshotBase> snapshot);
  // False for an absent or destroyed go, or when go already holds a snapshot of that kind.
  bool NeedRecord(Engine::GameObject* go, const SnapshotBase* snapshot) const;
  // Plays every entry back; the entries stay. Playback walks a copy of the log, so a Revert
  // that records into this log does not disturb it, and an entry whose Revert raises is
  // logged and the rest still play.
  void RevertSnapshot();
  void ClearSnapshot();

  struct Entry {
    Engine::Ref<Engine::GameObject> key;
    std::vector<std::shared_ptr<SnapshotBase>> snapshots;
  };
  // Key objects in the order of their first recording, each with its snapshots in recording
  // order.
  const std::vector<Entry>& mSnapshotsDic() const { return entries_; }

 private:
  Entry* Find(const Engine::Ref<Engine::GameObject>& key);
  const Entry* Find(const Engine::Ref<Engine::GameObject>& key) const;

  std::vector<Entry> entries_;
};

}  // namespace GameLogic
