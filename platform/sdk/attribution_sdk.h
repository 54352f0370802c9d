// Stand-in of the attribution SDK: start with an app token and track events by event token.
// Tracking is recorded whether or not the SDK was started.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

struct AttributionEvent {
  std::string token;
};

class AttributionSdk {
 public:
  static void Start(std::string_view appToken);  // "Start" {appToken}
  static bool IsStarted();
  static void TrackEvent(const AttributionEvent& event);  // "TrackEvent" {token}

  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
