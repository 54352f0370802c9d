/*
 * Keeps the configuration of the latest start, a started flag and a record of each start and
 * tracked event. Start writes all three, and LastConfig and IsStarted read the first two back. The
 * configuration has its own mutex, while the flag is atomic and is read without it.
 */
#include "platform/sdk/attribution_sdk.h"

#include <atomic>
#include <mutex>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}
std::atomic<bool> started{false};
std::mutex configMutex;
AttributionConfig lastConfig;

std::string Flag(const char* name, bool value) {
  return std::string(name) + (value ? "=true" : "=false");
}

}  // namespace

// Any value other than Production reads as "sandbox".
const char* AttributionEnvironmentName(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::Verbose:
      return "Verbose";
    case AttributionLogLevel::Debug:
      return "Debug";
    case AttributionLogLevel::Info:
      return "Info";
    case AttributionLogLevel::Warn:
      return "Warn";
    case AttributionLogLevel::Error:
      return "Error";
    case AttributionLogLevel::Assert:
      return "Assert";
    case AttributionLogLevel::Suppress:
      return "Suppress";
  }
  // Reached only by a value outside the enum, which is then reported like the default level.
  return "Info";
}

void AttributionSdk::Start(const AttributionConfig& config) {
  {
    std::lock_guard lock(configMutex);
    // A repeated start replaces the earlier configuration as a whole. The settings are stored and
    // recorded as given: allowSuppressLogLevel does not alter the logLevel beside it.
    lastConfig = config;
  }
  Log().Record("Start", {config.appToken, AttributionEnvironmentName(config.environment),
                         Flag("allowSuppressLogLevel", config.allowSuppressLogLevel),
                         std::string("logLevel=") + AttributionLogLevelName(config.logLevel),
                         Flag("sendInBackground", config.sendInBackground),
                         Flag("eventBufferingEnabled", config.eventBufferingEnabled),
                         Flag("launchDeferredDeeplink", config.launchDeferredDeeplink)});
  // Set last, so a thread that sees IsStarted turn true after a first start already finds its
  // configuration and its record in place.
  started = true;
}

AttributionConfig AttributionSdk::LastConfig() {
  // The copy is made under the lock, so a concurrent Start cannot leave the caller with a mix of
  // two configurations.
  std::lock_guard lock(configMutex);
  return lastConfig;
}

bool AttributionSdk::IsStarted() {
  return started;
}

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
  Log().Record("TrackEvent", {event.token});
}

std::vector<SdkCall> AttributionSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> AttributionSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}

void AttributionSdk::Reset() {
  Log().Clear();
  started = false;
  std::lock_guard lock(configMutex);
  // Back to the member defaults, which are not all false: launchDeferredDeeplink becomes true
  // again.
  lastConfig = AttributionConfig{};
}

}  // namespace Engine
