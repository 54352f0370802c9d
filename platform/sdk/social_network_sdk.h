// Stand-in of the social-network SDK: initialisation, its ready flag and app events. The boot
// initialises it; the analytics facade sends app events while it reports itself initialised.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

class SocialNetworkSdk {
 public:
  using Parameters = std::map<std::string, SdkValue>;

  // Recorded as "Init"; becomes initialised at once unless told otherwise.
  static void Init();
  static bool IsInitialized();
  // Recorded as "LogAppEvent" with args: name, "sum:none" or "sum:<value>", then each
  // parameter's "key=..." text in key order, or "params:none" when no map is passed.
  static void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                          const std::optional<Parameters>& parameters = std::nullopt);

  // For tests and the runner.
  static void SetInitialized(bool initialized);
  static void SetInitializesOnInit(bool value);  // default true
  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
