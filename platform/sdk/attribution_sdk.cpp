#include "platform/sdk/attribution_sdk.h"

#include <atomic>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}
std::atomic<bool> started{false};

}  // namespace

void AttributionSdk::Start(std::string_view appToken) {
  Log().Record("Start", {std::string(appToken)});
  started = true;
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
}

}  // namespace Engine
