// A small completion-source primitive for asynchronous host work (the boot's start task, asset
// loads, web requests): continuations run on the main thread in a later frame. Completing may
// happen on any thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/errors.h"

namespace Engine {

// Queues work for the main thread's next routine phase; safe from any thread.
void PostToMainThread(std::function<void()> action);

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
 public:
  Task() = default;

  bool IsValid() const { return state_ != nullptr; }
  bool IsCompleted() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }
  bool IsFaulted() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->error != nullptr;
  }
  // The result; rethrows the failure; InvalidOperationError before completion.
  const T& Result() const {
    if (!state_) throw InvalidOperationError("Task has no source");
    std::lock_guard lock(state_->mutex);
    if (!state_->done) throw InvalidOperationError("Task is not completed yet");
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }
  // The continuation runs on the main thread in a later frame (also for a finished task).
  void ContinueWith(std::function<void(const Task<T>&)> continuation) const {
    if (!state_) throw InvalidOperationError("Task has no source");
    std::unique_lock lock(state_->mutex);
    if (!state_->done) {
      state_->continuations.push_back(std::move(continuation));
      return;
    }
    lock.unlock();
    Task<T> self = *this;
    PostToMainThread([self, continuation = std::move(continuation)] { continuation(self); });
  }

  // A task that is already completed with value.
  static Task FromResult(T value) {
    TaskCompletionSource<T> source;
    source.SetResult(std::move(value));
    return source.task();
  }

 private:
  friend class TaskCompletionSource<T>;
  struct State {
    std::mutex mutex;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<std::function<void(const Task<T>&)>> continuations;
  };
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<typename Task<T>::State>()) {}

  Task<T> task() const { return Task<T>(state_); }
  // False when the task was already completed.
  bool TrySetResult(T value) { return Complete(std::move(value), nullptr); }
  bool TrySetException(std::exception_ptr error) { return Complete(std::nullopt, std::move(error)); }
  // InvalidOperationError when the task was already completed.
  void SetResult(T value) {
    if (!TrySetResult(std::move(value))) throw InvalidOperationError("Task was already completed");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) throw InvalidOperationError("Task was already completed");
  }

 private:
  bool Complete(std::optional<T> value, std::exception_ptr error) {
    std::vector<std::function<void(const Task<T>&)>> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->done) return false;
      state_->done = true;
      state_->value = std::move(value);
      state_->error = std::move(error);
      continuations.swap(state_->continuations);
    }
    Task<T> self(state_);
    for (auto& continuation : continuations) {
      PostToMainThread([self, continuation = std::move(continuation)] { continuation(self); });
    }
    return true;
  }
  std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace Engine
