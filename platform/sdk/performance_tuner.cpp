/*
 * Answers tuner calls from one process-wide state that all client objects share: a settable start
 * code, a handle counter, the set of running recordings and the list of upload handlers. Starting
 * a recording puts its handle into the set and stopping takes it out again. The client methods
 * write to the log before they take the state's mutex. An upload happens only when FireUpload is
 * called.
 */
#include "platform/sdk/performance_tuner.h"

#include <mutex>
#include <set>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

struct State {
  std::mutex mutex;
  int startCode = 0;
  uint64_t nextHandle = 1;
  std::set<uint64_t> running;
  std::vector<PerformanceTuner::UploadHandler> handlers;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

int PerformanceTuner::Start() {
  Log().Record("Start");
  std::lock_guard lock(Shared().mutex);
  return Shared().startCode;
}

TunerResult<uint64_t> PerformanceTuner::StartRecordingLoadingTime(const LoadingTimeMetadata& metadata,
                                                                  const TunerAnnotation& annotation) {
  Log().Record("StartRecordingLoadingTime", {"state=" + std::to_string(static_cast<int>(metadata.state)),
                                             "scene=" + std::to_string(annotation.scene)});
  std::lock_guard lock(Shared().mutex);
  uint64_t handle = Shared().nextHandle++;
  Shared().running.insert(handle);
  // Starting has no failure path: the error code is 0 whatever the metadata holds.
  return {0, handle};
}

int PerformanceTuner::StopRecordingLoadingTime(uint64_t handle) {
  Log().Record("StopRecordingLoadingTime", {std::to_string(handle)});
  std::lock_guard lock(Shared().mutex);
  // erase answers how many elements it removed, so stopping the same handle twice gives 0 and then
  // 1.
  return Shared().running.erase(handle) ? 0 : 1;
}

void PerformanceTuner::SubscribeUpload(UploadHandler handler) {
  Log().Record("SubscribeUpload");
  std::lock_guard lock(Shared().mutex);
  Shared().handlers.push_back(std::move(handler));
}

void PerformanceTuner::FireUpload(std::string_view requestName) {
  std::vector<UploadHandler> handlers;
  {
    std::lock_guard lock(Shared().mutex);
    // The handlers are copied and then called without the lock, because one that subscribes or
    // calls the tuner would lock the same non-recursive mutex again. A handler added during an
    // upload first sees the next one.
    handlers = Shared().handlers;
  }
  TunerUploadRequest request{std::string(requestName)};
  for (auto& handler : handlers) {
    // An empty handler is stored and counted, but calling it would throw std::bad_function_call.
    if (handler) handler(request);
  }
}

void PerformanceTuner::SetStartCode(int code) {
  std::lock_guard lock(Shared().mutex);
  Shared().startCode = code;
}

size_t PerformanceTuner::UploadHandlerCount() {
  std::lock_guard lock(Shared().mutex);
  return Shared().handlers.size();
}

std::vector<SdkCall> PerformanceTuner::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> PerformanceTuner::Calls(std::string_view name) {
  return Log().Calls(name);
}

void PerformanceTuner::Reset() {
  Log().Clear();
  std::lock_guard lock(Shared().mutex);
  Shared().startCode = 0;
  Shared().nextHandle = 1;
  Shared().running.clear();
  Shared().handlers.clear();
}

}  // namespace Engine
