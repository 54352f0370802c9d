/*
 * Runs posted work one item at a time on a worker thread, in the order it was posted. One mutex
 * guards the queue and the state flags: Post fills the queue and wakes the worker, Run drains it,
 * and Flush sleeps until the worker reports that it is idle.
 */
#include "platform/sdk/sdk_event_thread.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace Engine {

SdkEventThread::~SdkEventThread() {
  Stop();
}

void SdkEventThread::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
  if (!running_) {
    if (thread_.joinable()) thread_.join();  // a thread that ended after Stop
    running_ = true;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void SdkEventThread::Flush() {
  // busy_ stays true while the caller's own work item runs, so waiting here would never end.
  if (IsEventThread()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return work_.empty() && !busy_; });
}

void SdkEventThread::Stop() {
  if (IsEventThread()) return;
  std::thread ending;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    wake_.notify_one();
    // The thread is moved out so that the join runs without the mutex, which the worker needs to
    // finish its queue.
    ending = std::move(thread_);
  }
  if (ending.joinable()) ending.join();
  std::lock_guard lock(mutex_);
  running_ = false;
  stopping_ = false;
}

bool SdkEventThread::IsEventThread() const {
  return std::this_thread::get_id() == threadId_.load();
}

void SdkEventThread::Run() {
  threadId_.store(std::this_thread::get_id());
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return !work_.empty() || stopping_; });
    if (work_.empty()) break;  // stopping with nothing left
    auto work = std::move(work_.front());
    work_.pop_front();
    busy_ = true;
    // Work runs unlocked so that it can call Post itself.
    lock.unlock();
    try {
      work();
    } catch (const std::exception& e) {
      // A handler that throws must not end the SDK's thread; the SDK reports and goes on.
      Log::Error(std::string("[SdkEventThread] handler failed: ") + e.what());
    } catch (...) {
      Log::Error("[SdkEventThread] handler failed");
    }
    lock.lock();
    busy_ = false;
    if (work_.empty()) idle_.notify_all();
  }
  threadId_.store(std::thread::id{});
  idle_.notify_all();
}

}  // namespace Engine
