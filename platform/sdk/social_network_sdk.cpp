#include "platform/sdk/social_network_sdk.h"

#include <atomic>
#include <charconv>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}
std::atomic<bool> initialized{false};
std::atomic<bool> initializesOnInit{true};

std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void SocialNetworkSdk::Init() {
  Log().Record("Init");
  if (initializesOnInit) initialized = true;
}

bool SocialNetworkSdk::IsInitialized() {
  return initialized;
}

void SocialNetworkSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                   const std::optional<Parameters>& parameters) {
  std::vector<std::string> args{std::string(name), valueToSum ? "sum:" + FloatText(*valueToSum) : "sum:none"};
  if (!parameters) {
    args.push_back("params:none");
  } else {
    for (const auto& [key, value] : *parameters) args.push_back(key + "=" + SdkValueText(value));
  }
  Log().Record("LogAppEvent", std::move(args));
}

void SocialNetworkSdk::SetInitialized(bool value) {
  initialized = value;
}
void SocialNetworkSdk::SetInitializesOnInit(bool value) {
  initializesOnInit = value;
}
std::vector<SdkCall> SocialNetworkSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> SocialNetworkSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}

void SocialNetworkSdk::Reset() {
  Log().Clear();
  initialized = false;
  initializesOnInit = true;
}

}  // namespace Engine
