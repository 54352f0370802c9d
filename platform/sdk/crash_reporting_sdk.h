// Stand-in of the crash-reporting SDK: custom keys and non-fatal reports. The boot's log hook
// calls it from whichever thread logs, so every call is thread-safe; it never logs itself.
#pragma once

#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

class CrashReportingSdk {
 public:
  static void SetCustomKey(std::string_view name, std::string_view value);  // "SetCustomKey" {name, value}
  static void LogException(std::string_view message);                       // "LogException" {message}

  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
