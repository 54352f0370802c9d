/*
 * Keeps an undo log as a list of entries, one per key object. TakeSnapshot asks NeedRecord,
 * captures the state and then files the snapshot; RevertSnapshot plays the entries back without
 * removing them, and ClearSnapshot empties the log.
 */
#include "world/snapshot_agent.h"

#include <exception>
#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"

namespace GameLogic {

namespace {

void RevertLogged(SnapshotBase& snapshot) {
  try {
    snapshot.Revert();
  } catch (const std::exception& e) {
    Engine::Log::Error("Snapshot of kind " + ESnapTypeName(snapshot.ESnapType()) +
                       " failed to revert: " + e.what());
  }
}

}  // namespace

// A linear search, since the vector's order is the playback order. The returned pointer is good
// only until entries_ grows or is cleared.
SnapshotAgent::Entry* SnapshotAgent::Find(const Engine::Ref<Engine::GameObject>& key) {
  for (Entry& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

const SnapshotAgent::Entry* SnapshotAgent::Find(const Engine::Ref<Engine::GameObject>& key) const {
  for (const Entry& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool SnapshotAgent::NeedRecord(Engine::GameObject* go, const SnapshotBase* snapshot) const {
  if (go == nullptr || !go->alive() || snapshot == nullptr) return false;
  const Entry* entry = Find(Engine::Ref<Engine::GameObject>(go));
  if (entry == nullptr) return true;
  const GameLogic::ESnapType kind = snapshot->ESnapType();
  for (const auto& held : entry->snapshots) {
    if (held->ESnapType() == kind) return false;
  }
  return true;
}

void SnapshotAgent::TakeSnapshot(Engine::GameObject* go, std::shared_ptr<SnapshotBase> snapshot) {
  if (!snapshot) throw Engine::ArgumentError("TakeSnapshot needs a snapshot");
  if (!NeedRecord(go, snapshot.get())) return;
  Engine::Ref<Engine::GameObject> key(go);
  // Capture first: a Record that raises leaves the log as it was.
  snapshot->Record();
  Entry* entry = Find(key);
  if (entry == nullptr) {
    entries_.push_back(Entry{key, {}});
    entry = &entries_.back();
  }
  entry->snapshots.push_back(std::move(snapshot));
}

void SnapshotAgent::RevertSnapshot() {
  // The copy also shares ownership of the snapshots, so they stay alive even if a Revert clears
  // the log.
  const std::vector<Entry> frozen = entries_;
  for (const Entry& entry : frozen) {
    for (const auto& snapshot : entry.snapshots) {
      if (snapshot->ESnapType() != GameLogic::ESnapType::Destroy) RevertLogged(*snapshot);
    }
    // A second pass per key, because the other kinds need their object before a Destroy snapshot
    // removes it. The next key starts only after this pass.
    for (const auto& snapshot : entry.snapshots) {
      if (snapshot->ESnapType() == GameLogic::ESnapType::Destroy) RevertLogged(*snapshot);
    }
  }
}

void SnapshotAgent::ClearSnapshot() {
  entries_.clear();
}

}  // namespace GameLogic
