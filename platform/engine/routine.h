// Waiting routines: a component's C++20 coroutine that waits for frames, game or real
// seconds, a condition, another routine or a task. Used wherever the engine would run a
// coroutine (web requests, delayed queue actions, arrival checks, the boot sequence).
//
//   Engine::Routine Blink() {
//     co_await Engine::WaitForSeconds(0.5f);  // game time
//     co_yield nullptr;                       // one frame
//   }
//   component->StartCoroutine(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/task.h"

namespace Engine {

// Waits: each resumes the routine in the routine phase of the first frame where it holds.
struct WaitForFrame {};
struct WaitForSeconds {
  explicit WaitForSeconds(float seconds) : seconds(seconds) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
  float seconds;
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
};

// A wait condition object: a routine that awaits one (as a shared handle) resumes in the first
// frame where keepWaiting() answers false. A keepWaiting() that raises is logged and ends the
// routine, as a failing WaitUntil condition does.
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool keepWaiting() = 0;
};

// A running routine as its starter sees it; empty when the start was refused.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  // Still waiting (not finished, stopped or ended with its owner).
  bool IsRunning() const;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Coroutine&) const = default;

 private:
  uint64_t id_ = 0;
};

int CurrentFrame();

// What a suspended routine waits for; the scheduler checks it once a frame.
struct RoutineWait {
  enum class Kind { Frame, GameTime, RealTime, Until, While, Routine };
  Kind kind = Kind::Frame;
  double until = 0.0;
  std::function<bool()> condition;
  uint64_t routine = 0;
  // The frame of the suspension: a routine never resumes in the frame it suspended in.
  int frame = 0;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Awaiter for a nested routine or a started one: ready at once when it already ended.
  struct RoutineAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  template <class T>
  struct TaskAwaiter {
    Task<T> task;
    bool await_ready() const { return task.IsCompleted(); }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    // Rethrows the task's failure into the routine.
    const T& await_resume() const { return task.Result(); }
  };

  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t);
    std::suspend_always await_transform(WaitForFrame);
    std::suspend_always await_transform(WaitForSeconds wait);
    std::suspend_always await_transform(WaitForSecondsRealtime wait);
    std::suspend_always await_transform(WaitUntil wait);
    std::suspend_always await_transform(WaitWhile wait);
    std::suspend_always await_transform(std::shared_ptr<CustomYieldInstruction> instruction);
    // Starts the nested routine under the same owner and waits for its end.
    RoutineAwaiter await_transform(Routine nested);
    RoutineAwaiter await_transform(Coroutine started);
    template <class T>
    TaskAwaiter<T> await_transform(Task<T> task) {
      if (!task.IsCompleted()) {
        wait = RoutineWait{RoutineWait::Kind::Until, 0.0, [task] { return task.IsCompleted(); }, 0,
                           CurrentFrame()};
      }
      return TaskAwaiter<T>{std::move(task)};
    }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace Engine
