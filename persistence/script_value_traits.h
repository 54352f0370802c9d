// How dates, time spans and JSON values cross to scripts: a date as its round-trip text
// ("2024-05-01T08:30:00.0000000Z", kind kept; a script Date is taken as universal time), a span
// as its constant text ("1.02:03:04.5000000"), a JSON value as the script object it describes.
// Every library that binds members with these types includes this header.
#pragma once

#include <cmath>
#include <string>

#include "persistence/json_record.h"
#include "platform/script/script_traits.h"
#include "platform/text/date_time.h"
#include "platform/text/time_span.h"

namespace Engine {

namespace ScriptDetail {
template <>
struct HasOwnTraits<DateTime> : std::true_type {};
template <>
struct HasOwnTraits<TimeSpan> : std::true_type {};
template <>
struct HasOwnTraits<Orvo::Json::Value> : std::true_type {};
}  // namespace ScriptDetail

template <>
struct ScriptTraits<DateTime> {
  static DateTime Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_string(ctx, idx)) return DateTime::ParseRoundTrip(ScriptText::Get(ctx, idx));
    if (duk_is_object(ctx, idx) && duk_has_prop_string(ctx, idx, "getTime")) {
      idx = duk_normalize_index(ctx, idx);
      duk_get_prop_string(ctx, idx, "getTime");
      duk_dup(ctx, idx);
      duk_call_method(ctx, 0);
      double ms = duk_get_number(ctx, -1);
      duk_pop(ctx);
      if (std::isfinite(ms)) {
        return DateTime(DateTime::UnixEpochTicks + static_cast<int64_t>(std::llround(ms * 10'000.0)),
                        DateTimeKind::Utc);
      }
    }
    ScriptDetail::ThrowExpected(ctx, idx, "a date text or a Date");
  }
  static void Push(duk_context* ctx, const DateTime& v) { ScriptText::Push(ctx, v.ToRoundTripString()); }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    return duk_is_string(ctx, idx) ? 2 : (duk_is_object(ctx, idx) && !duk_is_function(ctx, idx) ? 1 : 0);
  }
  static std::string TsName(const ScriptRegistry&) { return "string"; }
  static std::string ShapeName() { return "DateTime"; }
};

template <>
struct ScriptTraits<TimeSpan> {
  static TimeSpan Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_string(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "a time-span text");
    return TimeSpan::Parse(ScriptText::Get(ctx, idx));
  }
  static void Push(duk_context* ctx, const TimeSpan& v) { ScriptText::Push(ctx, v.ToString()); }
  static int Match(duk_context* ctx, duk_idx_t idx) { return duk_is_string(ctx, idx) ? 2 : 0; }
  static std::string TsName(const ScriptRegistry&) { return "string"; }
  static std::string ShapeName() { return "TimeSpan"; }
};

// Through the script engine's own JSON text, so member order survives both ways.
template <>
struct ScriptTraits<Orvo::Json::Value> {
  static Orvo::Json::Value Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_undefined(ctx, idx)) return nullptr;
    duk_dup(ctx, idx);
    duk_json_encode(ctx, -1);
    std::string text = ScriptText::Get(ctx, -1);
    duk_pop(ctx);
    return Orvo::Json::Parse(text);
  }
  static void Push(duk_context* ctx, const Orvo::Json::Value& v) {
    ScriptText::Push(ctx, Orvo::Json::Dump(v));
    duk_json_decode(ctx, -1);
  }
  static int Match(duk_context*, duk_idx_t) { return 1; }
  static std::string TsName(const ScriptRegistry&) { return "any"; }
  static std::string ShapeName() { return "json"; }
};

}  // namespace Engine
