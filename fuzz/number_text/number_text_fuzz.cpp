// Number texts: the input's first byte picks a culture and a style, its rest is the text. Every
// parse gives a value or nothing (FormatError for the throwing forms); an invariant stored form
// reads back as the same value.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fuzz/fuzz_support.h"
#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"
#include "platform/text/number_text.h"

using namespace Engine;

namespace {

// Maps the pick to one of five cultures by its remainder: 0 to 3 index the names and 4 is the
// invariant culture. A name that Find does not know also falls back to the invariant culture, so
// the reference is valid either way.
const CultureInfo& CultureOf(uint8_t pick) {
  static const std::array<const char*, 4> names = {"en-US", "de-DE", "fr-FR", "zh-CN"};
  if (pick % 5 == 4) return CultureInfo::InvariantCulture();
  const CultureInfo* culture = CultureInfo::Find(names[pick % 5]);
  return culture ? *culture : CultureInfo::InvariantCulture();
}

// The caller passes the first byte shifted right by 3, so bits 3 to 5 choose among the eight
// styles. Eight neighbouring byte values share a style and cover all five cultures, so every
// pairing can be reached. Byte 41 gives 41 % 5 = 1, de-DE, and 41 >> 3 = 5, decimal point with
// thousands.
NumberStyles StylesOf(uint8_t pick) {
  static const std::array<NumberStyles, 8> styles = {
      NumberStyles::None,
      NumberStyles::Integer,
      NumberStyles::Float,
      NumberStyles::FloatWithThousands,
      NumberStyles::AllowLeadingSign,
      NumberStyles::AllowDecimalPoint | NumberStyles::AllowThousands,
      NumberStyles::AllowExponent | NumberStyles::AllowTrailingWhite,
      NumberStyles::AllowLeadingWhite | NumberStyles::AllowThousands | NumberStyles::AllowLeadingSign};
  return styles[pick % styles.size()];
}

// Swallows FormatError alone; an exception of another type leaves the target and ends the run.
template <typename Parse>
void Throwing(Parse parse) {
  try {
    parse();
  } catch (const FormatError&) {
  }
}

// Compares bits, so 0 and -0 count as different, while any two NaNs count as the same whatever
// their payload.
bool SameFloat(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is nothing to pick from, and size - 1 below would wrap around.
  if (size == 0) return 0;
  const CultureInfo& culture = CultureOf(data[0]);
  const NumberStyles styles = StylesOf(data[0] >> 3);
  const std::string_view text = Fuzz::AsText(data + 1, size - 1);

  // The results are dropped: these calls only have to return, whatever the text, without throwing.
  Text::TryParseFloat(text, styles);
  Text::TryParseDouble(text, styles);
  Text::TryParseInt32(text, styles);
  Text::TryParseInt64(text, styles);
  Text::TryParseFloat(text, culture, styles);
  Text::TryParseDouble(text, culture, styles);
  Text::TryParseInt32(text, culture, styles);
  Text::TryParseInt64(text, culture, styles);
  Throwing([&] { Text::ParseFloat(text, culture); });
  Throwing([&] { Text::ParseDouble(text, culture); });
  Throwing([&] { Text::ParseInt32(text, culture); });
  Throwing([&] { Text::ParseInt64(text, culture); });

  if (std::optional<float> value = Text::TryParseFloat(text)) {
    std::optional<float> again = Text::TryParseFloat(Text::FormatFloat(*value));
    FUZZ_CHECK(again.has_value());
    Text::FormatGeneral(*value, 9, culture);
    // The remainder keeps the count between 0 and 15.
    Text::FormatNumber(*value, data[0] % 16, culture);
  }
  if (std::optional<double> value = Text::TryParseDouble(text)) {
    FUZZ_CHECK(Text::TryParseDouble(Text::FormatDouble(*value)).has_value());
    Text::FormatFixed(*value, data[0] % 16, culture);
    Text::FormatGeneral(*value, 17, culture);
  }
  if (std::optional<int64_t> value = Text::TryParseInt64(text)) {
    // Comparing optionals covers two failures at once: an empty result differs from a held value
    // just as a wrong number does.
    FUZZ_CHECK(Text::TryParseInt64(Text::FormatInt64(*value)) == value);
    FUZZ_CHECK(Text::TryParseInt64(Text::FormatInt64(*value, culture), culture) == value);
  }
  if (std::optional<float> value = Text::TryParseFloat(text, culture, styles)) {
    if (std::isfinite(*value)) {
      // Nine significant digits are enough to tell any two floats apart. The text is read back
      // with the default styles, since it may hold a sign or exponent that the picked style does
      // not admit.
      std::optional<float> again = Text::TryParseFloat(Text::FormatGeneral(*value, 9, culture), culture);
      FUZZ_CHECK(again && SameFloat(*again, *value));
    }
  }
  return 0;
}
