// Stand-in of the performance-tuner client: start code, loading-time recordings with 64-bit
// handles, and upload notifications. The boot holds one client; all clients share one record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

struct LoadingTimeMetadata {
  // The tuner's loading states; InterLevel is loading between levels.
  enum class LoadingState {
    Unknown = 0,
    FirstRun = 1,
    ColdStart = 2,
    WarmStart = 3,
    HotStart = 4,
    InterLevel = 5
  };
  LoadingState state = LoadingState::Unknown;
};

struct TunerAnnotation {
  int scene = 0;
};

template <class T>
struct TunerResult {
  int errorCode = 0;  // 0 is success
  T value{};
};

struct TunerUploadRequest {
  std::string name;
};

class PerformanceTuner {
 public:
  using UploadHandler = std::function<void(const TunerUploadRequest&)>;

  // "Start"; answers the start code (0 unless SetStartCode said otherwise).
  int Start();
  // "StartRecordingLoadingTime" {"state=<n>", "scene=<n>"}; the handle counts up from 1.
  TunerResult<uint64_t> StartRecordingLoadingTime(const LoadingTimeMetadata& metadata,
                                                  const TunerAnnotation& annotation);
  // "StopRecordingLoadingTime" {handle}; 0 for a running recording, 1 otherwise.
  int StopRecordingLoadingTime(uint64_t handle);
  // "SubscribeUpload"; every subscribed handler sees each upload.
  void SubscribeUpload(UploadHandler handler);

  // For tests and the runner: calls every subscribed handler of every client, on this thread.
  static void FireUpload(std::string_view requestName);
  static void SetStartCode(int code);
  static size_t UploadHandlerCount();
  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
