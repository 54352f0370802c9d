#include "services/main_thread_callback.h"

#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "services/message_manager.h"

namespace Orvo {

MainThreadCallback::MainThreadCallback(std::function<void()> callback)
    : callback_(std::move(callback)), owner_(std::this_thread::get_id()) {}

MainThreadCallback::~MainThreadCallback() {
  if (callback_ && std::this_thread::get_id() != owner_) {
    // Moving does not touch the script value the callable may hold; it is released on the
    // main thread's next routine phase.
    Engine::PostToMainThread([released = std::move(callback_)] {});
  }
}

void MainThreadCallback::Invoke() const {
  if (callback_) callback_();
}

std::function<void()> MainThreadCallback::PostingWrapper(std::function<void()> callback) {
  if (!callback) return [] {};
  auto box = std::make_shared<MainThreadCallback>(std::move(callback));
  return [box] {
    auto endpoint = MessageManager::CurrentEndpoint();
    if (!endpoint) {
      Engine::Log::Error("Cannot find singleton instance of MessageManager in scene or resources");
      return;
    }
    endpoint->AddActionToQueue([box] { box->Invoke(); }, 0);
  };
}

}  // namespace Orvo
