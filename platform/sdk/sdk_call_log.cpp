/*
 * Stores SDK calls in a bounded history and turns typed values into the text used in those
 * records. Every access to the history takes the log's mutex, and the readers return copies, so a
 * result stays unchanged while other threads go on recording.
 */
#include "platform/sdk/sdk_call_log.h"

#include <algorithm>
#include <charconv>

namespace Engine {

std::string SdkValueText(const SdkValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return "s:" + *text;
  if (const auto* integer = std::get_if<int64_t>(&value)) return "i:" + std::to_string(*integer);
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  // to_chars writes no terminating null, hence the string is built up to result.ptr.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
  return "d:" + std::string(buffer, result.ptr);
}

std::string SdkParameter::Text() const {
  return name + "=" + SdkValueText(value);
}

void SdkCallLog::Record(std::string name, std::vector<std::string> args) {
  std::lock_guard lock(mutex_);
  calls_.push_back(SdkCall{std::move(name), std::move(args)});
}

std::vector<SdkCall> SdkCallLog::Calls() const {
  std::lock_guard lock(mutex_);
  return std::vector<SdkCall>(calls_.begin(), calls_.end());
}

std::vector<SdkCall> SdkCallLog::Calls(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::vector<SdkCall> out;
  for (const auto& call : calls_) {
    if (call.name == name) out.push_back(call);
  }
  return out;
}

size_t SdkCallLog::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const SdkCall& c) { return c.name == name; }));
}

void SdkCallLog::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace Engine
