// Orvo::MainThreadCallback: a callback (often a script function) that other threads may pass
// around but never copy, call or release: it is made on the main thread, called there, and
// when the last holder lets go on another thread, the callable is handed back to the main
// thread to be released there.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "services/action_queues.h"

namespace Orvo {

class MainThreadCallback {
 public:
  explicit MainThreadCallback(std::function<void()> callback);
  ~MainThreadCallback();
  MainThreadCallback(const MainThreadCallback&) = delete;
  MainThreadCallback& operator=(const MainThreadCallback&) = delete;

  // On the main thread.
  void Invoke() const;
  explicit operator bool() const { return static_cast<bool>(callback_); }

  // A plain callback, safe to copy and call on any thread, that posts `callback` to the
  // per-frame queue of the MessageManager that lives when it is called (looked up then, so a
  // manager that replaced the one of the show still gets it). Null callback: the wrapper posts
  // nothing. No manager: the call logs the queue component's lookup error and drops the
  // callback.
  static std::function<void()> PostingWrapper(std::function<void()> callback);

 private:
  std::function<void()> callback_;
  std::thread::id owner_;
};

}  // namespace Orvo
