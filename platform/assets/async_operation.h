// Handles of the asset system's asynchronous operations: status, fraction complete, result,
// completion callbacks and a synchronous wait. An operation completes on the main thread in a
// frame after the one that started it (or at once through WaitForCompletion).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"

namespace Engine {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

namespace AssetDetail {

// What the system schedules; the typed state below adds the result and the callbacks.
struct OperationBase : std::enable_shared_from_this<OperationBase> {
  virtual ~OperationBase() = default;
  // Runs the work and the callbacks once; later calls do nothing.
  void Finish() {
    if (done || running) return;
    running = true;
    Run();
    done = true;
    running = false;
    percent = 1.0f;
    Notify();
  }
  virtual void Run() = 0;
  virtual void Notify() = 0;

  AsyncOperationStatus status = AsyncOperationStatus::None;
  std::string error;
  float percent = 0.0f;
  int startFrame = 0;
  bool done = false;
  bool running = false;
};

// Schedules op to finish in a later frame (asset_system.cpp).
void Schedule(std::shared_ptr<OperationBase> op);

template <class T>
struct Operation final : OperationBase {
  using Callback = std::function<void(const T&, AsyncOperationStatus)>;
  // Fills result; returns false (with error set) on failure.
  std::function<bool(Operation&)> work;
  T result{};
  std::vector<Callback> callbacks;

  void Run() override {
    bool ok = false;
    try {
      ok = work && work(*this);
    } catch (const std::exception& e) {
      error = e.what();
      ok = false;
    }
    status = ok ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    work = nullptr;
  }
  void Notify() override {
    auto pending = std::move(callbacks);
    callbacks.clear();
    // One failing callback must not keep the others from hearing of the result.
    for (auto& callback : pending) {
      try {
        callback(result, status);
      } catch (const std::exception& e) {
        Log::Exception(std::string("asset operation callback failed: ") + e.what());
      }
    }
  }
};

}  // namespace AssetDetail

template <class T>
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<AssetDetail::Operation<T>> op) : op_(std::move(op)) {}

  bool IsValid() const { return op_ != nullptr; }
  bool IsDone() const { return op_ && op_->done; }
  AsyncOperationStatus Status() const { return op_ ? op_->status : AsyncOperationStatus::None; }
  float PercentComplete() const { return op_ ? op_->percent : 0.0f; }
  // The value (the type's empty value until done, and after a failure).
  const T& Result() const {
    static const T kEmpty{};
    return op_ ? op_->result : kEmpty;
  }
  // Why the operation failed; empty otherwise.
  const std::string& OperationException() const {
    static const std::string kNone;
    return op_ ? op_->error : kNone;
  }
  // Called once when the operation is done, with its result and status; at once for an
  // operation that is already done.
  void Completed(typename AssetDetail::Operation<T>::Callback callback) const {
    if (!op_ || !callback) return;
    if (op_->done) {
      callback(op_->result, op_->status);
      return;
    }
    op_->callbacks.push_back(std::move(callback));
  }
  // Finishes the operation now (its callbacks run now) and gives the result.
  const T& WaitForCompletion() const {
    if (op_) op_->Finish();
    return Result();
  }

 private:
  std::shared_ptr<AssetDetail::Operation<T>> op_;
};

}  // namespace Engine
