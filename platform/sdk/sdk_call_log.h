// The record every SDK stand-in keeps: each call with its arguments as text, in call order, the
// latest kLimit of them (Engine::CallHistory), so long sessions stay flat. Tests read it; calls
// may come from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/call_history.h"

namespace Engine {

// A value handed to an SDK: text, integer or floating point.
using SdkValue = std::variant<std::string, int64_t, double>;

// Text form used in the records: "s:text", "i:12", "d:0.5" (shortest round-trip form).
std::string SdkValueText(const SdkValue& value);

// One named parameter of an analytics event.
struct SdkParameter {
  std::string name;
  SdkValue value;

  SdkParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  SdkParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  SdkParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
  SdkParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  SdkParameter(std::string n, double v) : name(std::move(n)), value(v) {}

  // "name=" followed by SdkValueText(value).
  std::string Text() const;
};

struct SdkCall {
  std::string name;
  std::vector<std::string> args;

  bool operator==(const SdkCall&) const = default;
};

class SdkCallLog {
 public:
  static constexpr size_t kLimit = 4096;

  void Record(std::string name, std::vector<std::string> args = {});
  std::vector<SdkCall> Calls() const;
  // The calls of one name, in order.
  std::vector<SdkCall> Calls(std::string_view name) const;
  size_t Count(std::string_view name) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  CallHistory<SdkCall> calls_{kLimit};
};

}  // namespace Engine
