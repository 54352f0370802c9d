// Date and time-span texts: the input's first byte picks a culture, its rest is the text, read
// under a fixed clock and time zone. Every parse gives a value or nothing (FormatError for the
// throwing forms); a parsed value's round-trip and constant forms read back as the same value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/fuzz_support.h"
#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"
#include "platform/text/date_time.h"
#include "platform/text/time_span.h"

using namespace Engine;

namespace {

const CultureInfo& CultureOf(uint8_t pick) {
  static const std::array<const char*, 5> names = {"", "en-US", "de-DE", "fr-FR", "zh-CN"};
  const CultureInfo* culture = CultureInfo::Find(names[pick % names.size()]);
  return culture ? *culture : CultureInfo::InvariantCulture();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // 2024-05-01T08:30:00Z, two hours east of universal time.
  DateTime::SetClock([] { return DateTime::UnixEpochTicks + 1'714'552'200LL * 10'000'000; });
  DateTime::SetTimeZone([](int64_t) { return TimeSpan::FromHours(2); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const CultureInfo& culture = CultureOf(data[0]);
  const std::string_view text = Fuzz::AsText(data + 1, size - 1);

  if (std::optional<DateTime> value = DateTime::TryParseRoundTrip(text)) {
    std::optional<DateTime> again = DateTime::TryParseRoundTrip(value->ToRoundTripString());
    FUZZ_CHECK(again && *again == *value && again->Kind() == value->Kind());
    value->ToString(culture);
    value->Format("yyyy-MM-dd HH:mm:ss.fffffff zzz dddd MMMM tt", culture);
  }
  try {
    DateTime::ParseRoundTrip(text);
  } catch (const FormatError&) {
  }
  if (std::optional<DateTime> value = DateTime::TryParse(text, culture)) {
    std::optional<DateTime> again = DateTime::TryParseRoundTrip(value->ToRoundTripString());
    FUZZ_CHECK(again && *again == *value);
    value->ToString(culture);
  }
  if (std::optional<TimeSpan> span = TimeSpan::TryParse(text, culture)) {
    std::optional<TimeSpan> again = TimeSpan::TryParse(span->ToString());
    FUZZ_CHECK(again && *again == *span);
  }
  try {
    TimeSpan::Parse(text);
  } catch (const FormatError&) {
  }
  return 0;
}
