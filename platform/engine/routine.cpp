/*
 * Records what a suspended coroutine waits for and resumes it once that holds. A co_await or
 * co_yield stores a RoutineWait in the promise, RunRoutines tests it, and Resume runs the next
 * step. The world's entries stay sorted by id, because ids only grow and new entries go to the
 * end; FindRoutine relies on this. An ended entry is first marked dead and erased later by
 * CompactRoutines, so indices stay valid while steps run.
 */
#include "platform/engine/routine.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/world_internal.h"

namespace Engine {

int CurrentFrame() {
  return World::Current().impl().time.frameCount;
}

namespace {

// Stamps the wait with the current frame. Ready refuses it until frameCount is higher, so a wait
// made in frame 7 can end in frame 8 at the earliest, even for zero seconds.
RoutineWait MakeWait(RoutineWait::Kind kind) {
  RoutineWait wait;
  wait.kind = kind;
  wait.frame = CurrentFrame();
  return wait;
}

}  // namespace

std::suspend_always Routine::promise_type::yield_value(std::nullptr_t) {
  wait = MakeWait(RoutineWait::Kind::Frame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForFrame) {
  wait = MakeWait(RoutineWait::Kind::Frame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = MakeWait(RoutineWait::Kind::GameTime);
  // An absolute time: 0.5 s awaited at game time 3.0 ends in the first later frame at 3.5 or
  // beyond.
  wait.until = World::Current().impl().time.time + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = MakeWait(RoutineWait::Kind::RealTime);
  wait.until = World::Current().impl().time.realtime + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = MakeWait(RoutineWait::Kind::Until);
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = MakeWait(RoutineWait::Kind::While);
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(
    std::shared_ptr<CustomYieldInstruction> instruction) {
  if (!instruction) {
    wait = MakeWait(RoutineWait::Kind::Frame);
    return {};
  }
  wait = MakeWait(RoutineWait::Kind::While);
  // The lambda shares ownership, so the instruction lives as long as this wait does.
  wait.condition = [instruction] { return instruction->keepWaiting(); };
  return {};
}

Routine::RoutineAwaiter Routine::promise_type::await_transform(Routine nested) {
  auto& impl = World::Current().impl();
  Component* owner = impl.routineOwners.empty() ? nullptr : impl.routineOwners.back();
  // Outside a scheduler step no owner is known; the nested routine is then dropped unstarted and
  // the awaiting one goes on at once.
  if (!owner) return RoutineAwaiter{true};
  // The nested first step runs in here; if that already ends it, the next line finds it not
  // running and nothing is suspended.
  uint64_t id = impl.StartRoutine(owner, std::move(nested));
  return await_transform(Coroutine(id));
}

Routine::RoutineAwaiter Routine::promise_type::await_transform(Coroutine started) {
  if (!started.IsRunning()) return RoutineAwaiter{true};
  wait = MakeWait(RoutineWait::Kind::Routine);
  wait.routine = started.id();
  return RoutineAwaiter{false};
}

bool Coroutine::IsRunning() const {
  if (id_ == 0) return false;
  RoutineEntry* entry = World::Current().impl().FindRoutine(id_);
  return entry && !entry->dead;
}

// --- Scheduler ------------------------------------------------------------------------------

RoutineEntry* World::Impl::FindRoutine(uint64_t id) {
  auto it = std::lower_bound(routines.begin(), routines.end(), id,
                             [](const RoutineEntry& e, uint64_t value) { return e.id < value; });
  return it != routines.end() && it->id == id ? &*it : nullptr;
}

uint64_t World::Impl::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  RoutineEntry entry;
  entry.id = nextRoutineId++;
  entry.owner = owner;
  entry.handle = handle;
  // May move the entries in memory, which is why Resume takes an index.
  routines.push_back(entry);
  ++owner->routineCount_;
  uint64_t id = entry.id;
  // The first step runs inside the start call.
  Resume(routines.size() - 1);
  return id;
}

void World::Impl::EndRoutine(RoutineEntry& entry) {
  if (entry.dead) return;
  entry.dead = true;
  routinesDirty = true;
  if (entry.owner) --entry.owner->routineCount_;
  // A frame cannot be destroyed while its own step is on the stack. Resume frees it after the step
  // returns.
  if (!entry.running && entry.handle) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void World::Impl::StopRoutinesOf(Component* owner) {
  if (owner->routineCount_ <= 0) return;
  for (auto& entry : routines) {
    if (entry.owner == owner && !entry.dead) EndRoutine(entry);
  }
}

bool World::Impl::Resume(size_t index) {
  Routine::Handle handle = routines[index].handle;
  Component* owner = routines[index].owner;
  routines[index].running = true;
  routineOwners.push_back(owner);
  handle.resume();
  routineOwners.pop_back();
  // The list may have grown while the step ran (never shrunk: compaction waits for running
  // steps), so the index still names the entry.
  RoutineEntry* entry = &routines[index];
  entry->running = false;
  auto& promise = handle.promise();
  if (promise.error) {
    LogCallbackError(owner, "routine", promise.error);
    // Cleared first: EndRoutine destroys the frame that holds the promise.
    promise.error = nullptr;
    if (!entry->dead) EndRoutine(*entry);
  } else if (handle.done()) {
    if (!entry->dead) EndRoutine(*entry);
  }
  // Covers a routine that was stopped during its own step, where EndRoutine left the frame alone.
  if (entry->dead && entry->handle) {
    entry->handle.destroy();
    entry->handle = {};
  }
  return !entry->dead;
}

namespace {

bool Ready(World::Impl& w, RoutineWait& wait) {
  if (wait.frame >= w.time.frameCount) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::GameTime:
      return w.time.time >= wait.until;
    case RoutineWait::Kind::RealTime:
      return w.time.realtime >= wait.until;
    case RoutineWait::Kind::Until:
      return wait.condition();
    case RoutineWait::Kind::While:
      return !wait.condition();
    case RoutineWait::Kind::Routine: {
      RoutineEntry* other = w.FindRoutine(wait.routine);
      // An erased, stopped or failed routine counts as ended too, so its waiter goes on.
      return !other || other->dead;
    }
  }
  return true;
}

}  // namespace

void World::Impl::RunRoutines() {
  // The count is taken once: routines started during the pass have had their first step and are
  // tested from the next pass on. Entries run in start order, so an outer routine is tested before
  // the nested one it started and sees its end a pass later.
  for (size_t i = 0, n = routines.size(); i < n; ++i) {
    if (routines[i].dead || routines[i].running) continue;
    bool ready;
    try {
      ready = Ready(*this, routines[i].handle.promise().wait);
    } catch (...) {
      LogCallbackError(routines[i].owner, "routine condition", std::current_exception());
      EndRoutine(routines[i]);
      continue;
    }
    if (ready) Resume(i);
  }
  if (routinesDirty) CompactRoutines();
}

void World::Impl::CompactRoutines() {
  for (const auto& r : routines) {
    if (r.running) return;  // a step is on the stack; try again later
  }
  std::erase_if(routines, [](const RoutineEntry& e) { return e.dead; });
  routinesDirty = false;
}

}  // namespace Engine
