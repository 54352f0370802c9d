// Stand-in of the attribution SDK: start with a configuration record and track events by event
// token. Tracking is recorded whether or not the SDK was started.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

struct AttributionEvent {
  std::string token;
};

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
  bool eventBufferingEnabled = false;
  bool launchDeferredDeeplink = true;
};

const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

class AttributionSdk {
 public:
  // "Start" {appToken, environment, "allowSuppressLogLevel=false", "logLevel=Info",
  // "sendInBackground=false", "eventBufferingEnabled=false", "launchDeferredDeeplink=true"}
  static void Start(const AttributionConfig& config);
  // The configuration of the last start; the default record before any.
  static AttributionConfig LastConfig();
  static bool IsStarted();
  static void TrackEvent(const AttributionEvent& event);  // "TrackEvent" {token}

  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
