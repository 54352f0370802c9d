/*
 * Turns each custom key and reported exception into an entry of one process-wide call log, which
 * Calls reads and Reset empties. No lock is taken here, so thread safety rests on the log itself.
 */
#include "platform/sdk/crash_reporting_sdk.h"

#include <string>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

}  // namespace

void CrashReportingSdk::SetCustomKey(std::string_view name, std::string_view value) {
  Log().Record("SetCustomKey", {std::string(name), std::string(value)});
}

void CrashReportingSdk::LogException(std::string_view message) {
  Log().Record("LogException", {std::string(message)});
}

std::vector<SdkCall> CrashReportingSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> CrashReportingSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}
void CrashReportingSdk::Reset() {
  Log().Clear();
}

}  // namespace Engine
