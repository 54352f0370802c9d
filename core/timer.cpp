/*
 * Runs one-shot and looping timers, ticked together by a manager component. Register finds or
 * creates the manager and queues the timer; the next UpdateAllTimers pass moves it to the ticked
 * list, calls its Update and drops it once it is done. Each timer keeps its own clock, which
 * advances when GetWorldTime reads it, so even the elapsed-time queries change state. During a
 * pass the timers on game time share one reading of it.
 */
#include "core/timer.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/script/script_call_site.h"

namespace Template {

Engine::Ref<Timer::TimerManager> Timer::_manager;

namespace {
// Game time stands still within a frame, so a manager pass reads it once for all its timers.
std::optional<float> passGameTime;
}  // namespace

Timer::Timer(float duration, Callback onComplete, UpdateCallback onUpdate, bool isLooped, bool useRealTime,
             Engine::Component* autoDestroyOwner)
    : duration(duration),
      isLooped(isLooped),
      usesRealTime_(useRealTime),
      _onComplete(std::move(onComplete)),
      _onUpdate(std::move(onUpdate)),
      _autoDestroyOwner(autoDestroyOwner),
      _hasAutoDestroyOwner(autoDestroyOwner != nullptr) {
  // Both start at the current reading, so the first GetWorldTime adds only time since
  // construction.
  _PreTime = _AccTime = SourceTime();
}

std::shared_ptr<Timer> Timer::Register(float duration, Callback onComplete, UpdateCallback onUpdate,
                                       bool isLooped, bool useRealTime, Engine::Component* autoDestroyOwner,
                                       float startingValue) {
  TimerManager* manager = _manager.Get();
  // The cached manager may have been destroyed since the last call, so it is checked before reuse.
  if (manager == nullptr || !manager->alive()) {
    manager = Engine::FindObjectOfType<TimerManager>();
    if (manager == nullptr) {
      Engine::GameObject* object = Engine::GameObject::Create("TimerManager");
      manager = object->AddComponent<TimerManager>();
    }
    _manager = manager;
  }
  std::shared_ptr<Timer> timer(new Timer(duration, std::move(onComplete), std::move(onUpdate), isLooped,
                                         useRealTime, autoDestroyOwner));
  // A startingValue of 2 with a duration of 5 completes after 7 units of timer time; until 2 have
  // passed the elapsed time is negative.
  timer->_startTime = timer->_lastUpdateTime = timer->GetWorldTime() + startingValue;
  manager->RegisterTimer(timer);
  return timer;
}

void Timer::Cancel(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Cancel(false);
}

void Timer::Pause(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Pause();
}

void Timer::Resume(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Resume();
}

void Timer::CancelAllRegisteredTimers() {
  TimerManager* manager = _manager.Get();
  if (manager != nullptr && manager->alive()) manager->CancelAllTimers();
}

bool Timer::isOwnerDestroyed() const {
  // The flag tells a timer that never had an owner from one whose reference went null; without it
  // the former would end at once.
  if (!_hasAutoDestroyOwner) return false;
  Engine::Component* owner = _autoDestroyOwner.Get();
  return owner == nullptr || !owner->alive();
}

float Timer::SourceTime() const {
  if (usesRealTime_) return Engine::Time::realtimeSinceStartup();
  return passGameTime ? *passGameTime : Engine::Time::time();
}

float Timer::GetWorldTime() {
  float now = SourceTime();
  // Only the step since the last read is scaled, so a changed timeScale leaves time already
  // counted alone: 10 to 12 at 0.5 adds 1.
  _AccTime += (now - _PreTime) * timeScale;
  _PreTime = now;
  return _AccTime;
}

void Timer::Cancel(bool complete) {
  if (isDone()) return;
  _timeElapsedBeforeCancel = GetTimeElapsed();
  _timeElapsedBeforePause.reset();
  // The callback comes last, when the timer already counts as done, so a Cancel from inside it
  // returns at once.
  if (complete && _onComplete) _onComplete();
}

void Timer::SkipCurrentLoop() {
  if (!isLooped) return;
  _startTime = GetWorldTime();
  if (_onComplete) _onComplete();
}

void Timer::Pause() {
  if (isPaused() || isDone()) return;
  _timeElapsedBeforePause = GetTimeElapsed();
}

void Timer::Resume() {
  if (!isPaused() || isDone()) return;
  _timeElapsedBeforePause.reset();
}

float Timer::GetTimeElapsed() {
  if (isCompleted_ || GetWorldTime() >= _startTime + duration) return duration;
  if (_timeElapsedBeforeCancel) return *_timeElapsedBeforeCancel;
  if (_timeElapsedBeforePause) return *_timeElapsedBeforePause;
  return GetWorldTime() - _startTime;
}

float Timer::GetTimeRemaining() {
  return duration - GetTimeElapsed();
}

float Timer::GetRatioComplete() {
  return GetTimeElapsed() / duration;
}

float Timer::GetRatioRemaining() {
  return GetTimeRemaining() / duration;
}

void Timer::Update() {
  if (isDone()) return;
  if (isPaused()) {
    float now = GetWorldTime();
    // The start moves along with the clock: with start 10, last tick 13 and now 15, the start
    // becomes 12 and 3 units stay elapsed.
    _startTime += now - _lastUpdateTime;
    _lastUpdateTime = now;
    return;
  }
  _lastUpdateTime = GetWorldTime();
  if (_onUpdate) {
    Engine::ScriptCallSite site("in a Timer update callback");
    _onUpdate(GetTimeElapsed());
  }
  if (GetWorldTime() >= _startTime + duration) {
    if (_onComplete) {
      Engine::ScriptCallSite site("in a Timer callback");
      _onComplete();
    }
    if (isLooped) {
      // Counts from now, so overshoot is not carried over: a run of 1 started at 0 and seen at 1.3
      // next ends at 2.3, and one tick completes at most one run.
      _startTime = GetWorldTime();
    } else {
      isCompleted_ = true;
    }
  }
}

void Timer::TimerManager::RegisterTimer(std::shared_ptr<Timer> timer) {
  _timersToAdd.push_back(std::move(timer));
}

void Timer::TimerManager::CancelAllTimers() {
  ++generation_;
  for (const auto& timer : _timers) timer->Cancel(false);
  if (inPass_) {
    // The pass still walks the old list; keep its timers alive until it ends.
    retired_.push_back(std::move(_timers));
    retired_.push_back(std::move(_timersToAdd));
  }
  _timers = {};
  _timersToAdd = {};
}

// A timer whose callback failed ends as cancelled, so it never calls back again.
void Timer::TimerManager::EndAfterFailure(Timer& timer) {
  // A callback that cancelled its timer before throwing keeps the elapsed time stored then.
  if (!timer.isDone()) timer._timeElapsedBeforeCancel = timer.duration;
}

void Timer::TimerManager::UpdateAllTimers() {
  if (!_timersToAdd.empty()) {
    _timers.insert(_timers.end(), std::make_move_iterator(_timersToAdd.begin()),
                   std::make_move_iterator(_timersToAdd.end()));
    _timersToAdd.clear();
  }
  inPass_ = true;
  // Saved and put back, not cleared, so a pass started from a callback leaves the outer pass its
  // reading.
  std::optional<float> outerGameTime = passGameTime;
  passGameTime = Engine::Time::time();
  const uint64_t generation = generation_;
  // Walk by index: registrations during the pass go to _timersToAdd, so the list does not
  // move, and a cancel-all sets the list aside (still alive) and ends the walk.
  const size_t count = _timers.size();
  for (size_t i = 0; i < count; ++i) {
    Timer* timer = _timers[i].get();
    try {
      timer->Update();
    } catch (const std::exception& e) {
      Engine::Log::Exception(std::string("Timer callback failed: ") + e.what());
      EndAfterFailure(*timer);
    } catch (...) {
      Engine::Log::Exception("Timer callback failed");
      EndAfterFailure(*timer);
    }
    // Tested before the next index is used: a cancel-all empties _timers, and the next _timers[i]
    // would be out of range.
    if (generation != generation_) break;
  }
  passGameTime = outerGameTime;
  inPass_ = false;
  retired_.clear();
  // Runs after the walk, since erasing during it would shift the indexes; timers whose owner was
  // destroyed go here too.
  std::erase_if(_timers, [](const std::shared_ptr<Timer>& timer) { return timer->isDone(); });
}

// A null behaviour gives a timer without an owner.
void TimerExtensions::AttachTimer(Engine::Component* behaviour, float duration, Timer::Callback onComplete,
                                  Timer::UpdateCallback onUpdate, bool isLooped, bool useRealTime) {
  Timer::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, behaviour, 0);
}

}  // namespace Template
