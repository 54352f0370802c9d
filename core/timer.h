// Registered one-shot and repeating timers for host code and scripts. Each timer runs on its
// own clock (game or real time times its own factor) and may be bound to an owner component
// whose destruction ends it; one `TimerManager` component ticks them all once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Template {

class Timer {
 public:
  using Callback = std::function<void()>;
  using UpdateCallback = std::function<void(float)>;

  class TimerManager;

  // Creates and registers a timer; the manager component is found or created on first use.
  // A positive startingValue postpones the first run by that much timer time.
  static std::shared_ptr<Timer> Register(float duration, Callback onComplete,
                                         UpdateCallback onUpdate = nullptr, bool isLooped = false,
                                         bool useRealTime = false,
                                         Engine::Component* autoDestroyOwner = nullptr,
                                         float startingValue = 0);
  static void Cancel(const std::shared_ptr<Timer>& timer);
  static void Pause(const std::shared_ptr<Timer>& timer);
  static void Resume(const std::shared_ptr<Timer>& timer);
  // Cancels every ticking timer when a manager exists; never creates one.
  static void CancelAllRegisteredTimers();

  // Length of one run in timer time.
  float duration;
  bool isLooped;
  // Factor applied to the source clock.
  float timeScale = 1.0f;

  bool isCompleted() const { return isCompleted_; }
  bool usesRealTime() const { return usesRealTime_; }
  bool isPaused() const { return _timeElapsedBeforePause.has_value(); }
  bool isCancelled() const { return _timeElapsedBeforeCancel.has_value(); }
  bool isDone() const { return isCompleted_ || isCancelled() || isOwnerDestroyed(); }

  // With complete, the completion callback runs at once (when the timer was not done).
  void Cancel(bool complete = false);
  // A looping timer starts its next run now and calls its completion callback.
  void SkipCurrentLoop();
  void Pause();
  void Resume();

  float GetTimeElapsed();
  float GetTimeRemaining();
  float GetRatioComplete();
  float GetRatioRemaining();

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  Timer(float duration, Callback onComplete, UpdateCallback onUpdate, bool isLooped, bool useRealTime,
        Engine::Component* autoDestroyOwner);

  bool isOwnerDestroyed() const;
  // Reads the source clock and advances the timer's own clock by the scaled difference.
  float GetWorldTime();
  float SourceTime() const;
  void Update();

  static Engine::Ref<TimerManager> _manager;

  bool isCompleted_ = false;
  bool usesRealTime_;
  Callback _onComplete;
  UpdateCallback _onUpdate;
  float _startTime = 0;
  float _lastUpdateTime = 0;
  std::optional<float> _timeElapsedBeforeCancel;
  std::optional<float> _timeElapsedBeforePause;
  Engine::Ref<Engine::Component> _autoDestroyOwner;
  bool _hasAutoDestroyOwner;
  float _PreTime = 0;
  float _AccTime = 0;
};

// Ticks every registered timer once a frame, in order of registration. A callback that
// throws is logged and ends its own timer; the pass goes on with the others.
class Timer::TimerManager : public Engine::Component {
 public:
  void RegisterTimer(std::shared_ptr<Timer> timer);
  // Cancels every ticking timer and forgets all of them; timers registered since the last
  // pass are dropped without a cancellation. Safe from inside a timer callback.
  void CancelAllTimers();
  void UpdateAllTimers();

  // Timers being ticked and waiting for their first pass; for tests and benchmarks.
  size_t timerCount() const { return _timers.size() + _timersToAdd.size(); }

  void Update() override { UpdateAllTimers(); }
  void OnDestroy() override { CancelAllTimers(); }

 private:
  static void EndAfterFailure(Timer& timer);

  std::vector<std::shared_ptr<Timer>> _timers;
  std::vector<std::shared_ptr<Timer>> _timersToAdd;
  // Lists replaced during a pass stay alive until the pass ends.
  std::vector<std::vector<std::shared_ptr<Timer>>> retired_;
  bool inPass_ = false;
  uint64_t generation_ = 0;
};

// Binds a timer to a component: the timer ends when the component is destroyed. The timer
// is not given back, so it cannot be paused or cancelled.
class TimerExtensions {
 public:
  static void AttachTimer(Engine::Component* behaviour, float duration, Timer::Callback onComplete,
                          Timer::UpdateCallback onUpdate = nullptr, bool isLooped = false,
                          bool useRealTime = false);
};

}  // namespace Template
