// A thread of an SDK's own on which the stand-in delivers its events, as real SDKs do.
// Post never waits; Flush waits until everything posted so far (and what that posted) ran.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Engine {

class SdkEventThread {
 public:
  SdkEventThread() = default;
  ~SdkEventThread();
  SdkEventThread(const SdkEventThread&) = delete;
  SdkEventThread& operator=(const SdkEventThread&) = delete;

  // Starts the thread on first use.
  void Post(std::function<void()> work);
  // Waits until the queue is empty and nothing runs. Must not be called from the thread itself
  // (returns at once there).
  void Flush();
  // Runs what is queued, then ends the thread; a later Post starts a new one.
  void Stop();
  bool IsEventThread() const;

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> work_;
  bool running_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
  std::atomic<std::thread::id> threadId_{};
};

}  // namespace Engine
