// Stand-in of the app-analytics SDK: the dependency check whose continuation runs on a worker
// thread, the default application instance and events with parameters. Crash reporting is
// its companion (crash_reporting_sdk.h).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableUpdaterequired = 6,
  UnavailableOther = 7,
};

class AppAnalyticsSdk {
 public:
  using Continuation = std::function<void(DependencyStatus)>;

  // "CheckAndFixDependenciesAsync". The continuation runs on a worker thread with the status
  // set by SetDependencyStatus (Available by default); that thread has finished when this call
  // returns, so a frame never races it. While checks are held, the continuation waits for
  // ReleaseDependencyChecks instead.
  static void CheckAndFixDependenciesAsync(Continuation continuation);
  // "DefaultInstance": touching the SDK's default application.
  static void DefaultInstance();
  // "LogEvent" {name, each parameter's "name=..." text}
  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, const SdkParameter& parameter);
  static void LogEvent(std::string_view name, const std::vector<SdkParameter>& parameters);

  // For tests and the runner.
  static void SetDependencyStatus(DependencyStatus status);
  static void SetHoldDependencyChecks(bool hold);
  // Runs the held continuations on a worker thread and waits for it.
  static void ReleaseDependencyChecks();
  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
