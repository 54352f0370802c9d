/*
 * Converts numbers to text and back with the symbols of a culture, or of the invariant culture
 * when none is given. Formatting lets the standard library produce correctly rounded decimal
 * digits and then lays them out, either in general form or on a fixed grid of decimal places.
 * Parsing first scans the text into a sign, plain digits and a power of ten, from which
 * floating-point values are built by the library and integers by exact arithmetic. The TryParse
 * functions answer nothing for unusable text, and the Parse functions turn that into a
 * FormatError. No state is kept between calls.
 */
#include "platform/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/engine/errors.h"
#include "platform/text/ascii.h"
#include "platform/text/culture_info.h"

namespace Engine::Text {

namespace {

// Decimal digits of a finite non-zero magnitude rounded to `precision` significant digits:
// value = 0.d1d2d3... x 10^(exponent + 1), i.e. d1 is at the power `exponent`.
struct Digits {
  std::string digits;  // no leading zero, trailing zeros kept
  int exponent = 0;
};

// Scientific notation with precision - 1 places has exactly `precision` digits: 1234.5 at 7
// becomes "1.234500e+03", so digits "1234500" and exponent 3. The exponent is the one after
// rounding, so 9999999.9 at 7 digits yields exponent 7, not 6.
Digits SignificantDigits(double magnitude, int precision) {
  // The conversion result is not checked for lack of room, so precision must stay small. The
  // callers pass at most 17, which needs about two dozen characters.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  Digits out;
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') out.digits.push_back(text[i]);
  int exponent = 0;
  // std::from_chars accepts a minus sign but not a plus sign, so the plus is stepped over first.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  out.exponent = exponent;
  return out;
}

const NumberFormatInfo& Invariant() {
  return CultureInfo::InvariantCulture().NumberFormat();
}

// The negative infinity symbol carries its own sign, so no negative sign is put in front of it.
std::string NonFinite(double value, const NumberFormatInfo& format) {
  if (std::isnan(value)) return format.nanSymbol;
  return value > 0 ? format.positiveInfinitySymbol : format.negativeInfinitySymbol;
}

// Writes the shortest layout of the rounded digits: positional for moderate exponents, otherwise
// with an exponent, and without trailing zeros in the fraction.
std::string GeneralText(double value, int precision, const NumberFormatInfo& format) {
  if (!std::isfinite(value)) return NonFinite(value, format);
  precision = std::clamp(precision, 1, 17);
  std::string out;
  // Testing the sign bit instead of comparing with zero makes negative zero come out as "-0",
  // unlike in FixedText.
  if (std::signbit(value)) out = format.negativeSign;
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return out + "0";
  Digits d = SignificantDigits(magnitude, precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int count = static_cast<int>(d.digits.size());
  // Powers from -4 up to precision - 1 are written positionally. At precision 7, 1234567 stays as
  // it is while 12345678 becomes "1.234568E+07"; 0.0001 stays too, but 0.00001 becomes "1E-05".
  if (d.exponent > -5 && d.exponent < precision) {
    if (d.exponent >= 0) {
      const int integerDigits = d.exponent + 1;
      if (count <= integerDigits) {
        // The stripped zeros before the point have to come back: 1200 has digits "12" and exponent
        // 3, so two zeros are appended.
        out += d.digits;
        out.append(static_cast<std::size_t>(integerDigits - count), '0');
      } else {
        out += d.digits.substr(0, static_cast<std::size_t>(integerDigits));
        out += format.decimalSeparator;
        out += d.digits.substr(static_cast<std::size_t>(integerDigits));
      }
    } else {
      out += "0";
      out += format.decimalSeparator;
      // The first digit sits at the power `exponent`, so 0.0025 with exponent -3 needs two zeros
      // after the point.
      out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits[0];
  if (count > 1) {
    out += format.decimalSeparator;
    out += d.digits.substr(1);
  }
  out += 'E';
  out += d.exponent < 0 ? '-' : '+';
  const int absExponent = std::abs(d.exponent);
  // The exponent has at least two digits, and a third only when needed, as in E+300.
  if (absExponent < 10) out += '0';
  out += std::to_string(absExponent);
  return out;
}

// Fixed-point text: the value's first 15 significant digits, then rounded half away from zero to
// `decimals` places, as the engine's fixed and number formats do.
std::string FixedText(double value, int decimals, bool grouping, const NumberFormatInfo& format) {
  if (!std::isfinite(value)) return NonFinite(value, format);
  decimals = std::clamp(decimals, 0, 99);
  const double magnitude = std::fabs(value);
  std::string integerPart = "0";
  std::string fraction(static_cast<std::size_t>(decimals), '0');
  if (magnitude != 0) {
    // Rounding to 15 digits first hides binary noise. 1.005 is stored slightly below that value,
    // but its 15 digits are 1.00500000000000, so two decimals give 1.01 and not 1.00.
    const Digits d = SignificantDigits(magnitude, 15);
    // Place the digits on a fixed grid: integer digits then `decimals` fraction digits.
    const int integerDigits = d.exponent + 1;
    std::string grid;  // integer digits (possibly none) followed by fraction digits
    int gridIntegerDigits = std::max(integerDigits, 0);
    // Below 0.1 the digits start further right, so zeros fill the places between the point and the
    // first digit. For 0.05 the grid begins "05", and one decimal rounds to 0.1.
    if (integerDigits <= 0) grid.assign(static_cast<std::size_t>(-integerDigits), '0');
    grid += d.digits;
    const std::size_t wanted = static_cast<std::size_t>(gridIntegerDigits + decimals);
    bool roundUp = false;
    if (grid.size() > wanted) {
      // Only the first dropped digit decides. The grid holds the magnitude, so rounding up moves
      // negative values away from zero as well.
      roundUp = grid[wanted] >= '5';
      grid.resize(wanted);
    } else {
      // Places beyond the 15 known digits are filled with zeros, both in large integers and in
      // long fractions.
      grid.append(wanted - grid.size(), '0');
    }
    if (roundUp) {
      int i = static_cast<int>(grid.size()) - 1;
      for (; i >= 0; --i) {
        if (grid[static_cast<std::size_t>(i)] == '9') {
          grid[static_cast<std::size_t>(i)] = '0';
        } else {
          ++grid[static_cast<std::size_t>(i)];
          break;
        }
      }
      // The carry ran past the front, so the number gains an integer digit: 9.99 to one place goes
      // from "99" to "00" to "100", read as 10.0. An empty grid also ends here, which is how 0.7
      // with no decimals becomes 1.
      if (i < 0) {
        grid.insert(grid.begin(), '1');
        ++gridIntegerDigits;
      }
    }
    integerPart = grid.substr(0, static_cast<std::size_t>(gridIntegerDigits));
    // A magnitude below one has no integer digits in the grid, yet a zero is still written before
    // the point.
    if (integerPart.empty()) integerPart = "0";
    fraction = grid.substr(static_cast<std::size_t>(gridIntegerDigits));
  }
  // Must be worked out after rounding, since -0.004 at two places has become 0.00.
  const bool isZero = integerPart.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
  std::string out;
  // A value that rounds to zero shows no sign.
  if (value < 0 && !isZero) out = format.negativeSign;
  if (grouping) {
    const std::size_t n = integerPart.size();
    for (std::size_t i = 0; i < n; ++i) {
      // A separator goes in wherever a multiple of three digits remains, so 1234567 is split
      // before the 2 and before the 5.
      if (i > 0 && (n - i) % 3 == 0) out += format.groupSeparator;
      out += integerPart[i];
    }
  } else {
    out += integerPart;
  }
  if (decimals > 0) {
    out += format.decimalSeparator;
    out += fraction;
  }
  return out;
}

bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// An empty prefix never matches. If it did, an empty group separator would be accepted in Scan
// without consuming anything, and its loop would not end.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// A scanned number: sign, the digits as written (integer then fraction) and a power of ten.
struct Scanned {
  bool negative = false;
  std::string digits;
  // Each fraction digit lowers this by one, so "12.50" is held as digits "1250" and exponent -2.
  int64_t exponent = 0;  // value = digits (as an integer) x 10^exponent
};

std::string_view Trim(std::string_view text, NumberStyles styles) {
  if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  // NUL characters are dropped along with white space at the end, but not at the start.
  if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
    while (!text.empty() && (IsWhite(text.back()) || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// Succeeds only if the whole text is consumed, in the order sign, digits, exponent. With the
// matching styles and symbols, "-1,234.50e2" yields a negative sign, digits "123450" and exponent
// -2 + 2 = 0. The result is added to `out`, so callers pass a fresh one, and after a failure it
// may be partly filled.
bool Scan(std::string_view text, NumberStyles styles, const NumberFormatInfo& format, Scanned& out) {
  if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
    if (StartsWith(text, format.negativeSign)) {
      out.negative = true;
      text.remove_prefix(format.negativeSign.size());
    } else if (StartsWith(text, format.positiveSign)) {
      text.remove_prefix(format.positiveSign.size());
    }
  }
  bool anyDigit = false;
  bool inFraction = false;
  while (!text.empty()) {
    const char c = text.front();
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      out.digits.push_back(c);
      if (inFraction) --out.exponent;
      text.remove_prefix(1);
    } else if (HasStyle(styles, NumberStyles::AllowDecimalPoint) && !inFraction &&
               StartsWith(text, format.decimalSeparator)) {
      inFraction = true;
      text.remove_prefix(format.decimalSeparator.size());
    } else if (HasStyle(styles, NumberStyles::AllowThousands) && anyDigit && !inFraction &&
               StartsWith(text, format.groupSeparator)) {
      // Separators are not checked for groups of three: anywhere after the first digit and before
      // the decimal point they are skipped, so "1,2,3" reads as 123 where the comma is the
      // separator.
      text.remove_prefix(format.groupSeparator.size());
    } else {
      break;
    }
  }
  // One digit on either side of the point is enough, so ".5" and "5." pass while "." alone fails.
  if (!anyDigit) return false;
  if (HasStyle(styles, NumberStyles::AllowExponent) && !text.empty() &&
      (text.front() == 'e' || text.front() == 'E')) {
    // Works on a copy, so that an "e" without digits after it stays in `text` and makes the final
    // check fail.
    std::string_view rest = text.substr(1);
    bool negativeExponent = false;
    if (StartsWith(rest, format.negativeSign)) {
      negativeExponent = true;
      rest.remove_prefix(format.negativeSign.size());
    } else if (StartsWith(rest, format.positiveSign)) {
      rest.remove_prefix(format.positiveSign.size());
    }
    if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      int64_t e = 0;
      while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        // Further digits are consumed but no longer counted once the exponent reaches a thousand
        // million, which keeps it far from overflowing.
        if (e < 1'000'000'000) e = e * 10 + (rest.front() - '0');
        rest.remove_prefix(1);
      }
      out.exponent += negativeExponent ? -e : e;
      text = rest;
    }
  }
  return text.empty();
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text, const NumberFormatInfo& format, NumberStyles styles) {
  text = Trim(text, styles);
  // The symbols are compared with the whole trimmed text before any scanning, whatever styles are
  // set.
  if (EqualsIgnoreCase(text, format.nanSymbol)) return std::numeric_limits<T>::quiet_NaN();
  if (EqualsIgnoreCase(text, format.positiveInfinitySymbol)) return std::numeric_limits<T>::infinity();
  if (EqualsIgnoreCase(text, format.negativeInfinitySymbol)) return -std::numeric_limits<T>::infinity();
  if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
    for (const std::string* sign : {&format.positiveSign, &format.negativeSign}) {
      if (!StartsWith(text, *sign)) continue;
      const std::string_view rest = text.substr(sign->size());
      // Comparing addresses tells which sign matched. A sign before the NaN symbol is accepted but
      // has no effect.
      const bool negative = sign == &format.negativeSign;
      if (EqualsIgnoreCase(rest, format.nanSymbol)) return std::numeric_limits<T>::quiet_NaN();
      if (EqualsIgnoreCase(rest, format.positiveInfinitySymbol))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
  }
  Scanned scanned;
  if (!Scan(text, styles, format, scanned)) return std::nullopt;
  const std::size_t firstNonZero = scanned.digits.find_first_not_of('0');
  // Zero keeps its sign, so "-0.0" gives negative zero. Handling it here also guarantees a
  // non-zero leading digit below.
  if (firstNonZero == std::string::npos) return scanned.negative ? -T(0) : T(0);
  const std::string_view significant = std::string_view(scanned.digits).substr(firstNonZero);
  // Power of ten of the leading digit, to tell overflow from underflow without converting.
  const int64_t magnitude = static_cast<int64_t>(significant.size()) - 1 + scanned.exponent;
  // The limit of 400 lies outside the range of a double on both sides, so the answer is certain
  // here; values nearer the edge are left to std::from_chars. Too large a number becomes infinity,
  // not a failure.
  if (magnitude > 400)
    return scanned.negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  if (magnitude < -400) return scanned.negative ? -T(0) : T(0);
  // The culture's symbols are gone at this point. A German "-1,5" becomes "-15e-1", a form with no
  // decimal point that std::from_chars reads the same in any locale.
  std::string canonical;
  canonical.reserve(significant.size() + 16);
  if (scanned.negative) canonical.push_back('-');
  canonical.append(significant);
  canonical.push_back('e');
  canonical.append(std::to_string(scanned.exponent));
  T value{};
  const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value,
                                      std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    // The error code does not say which end of the range was missed, but the magnitude does: 1e39
    // as a float becomes infinity and 1e-60 becomes zero.
    if (magnitude > 0)
      return scanned.negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return scanned.negative ? -T(0) : T(0);
  }
  if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size()) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text, const NumberFormatInfo& format, NumberStyles styles) {
  Scanned scanned;
  // Uses exact integer arithmetic throughout, as a detour through double would lose digits above
  // 2^53.
  if (!Scan(Trim(text, styles), styles, format, scanned)) return std::nullopt;
  std::string_view digits = scanned.digits;
  int64_t exponent = scanned.exponent;
  // Trailing zeros after the point (or cancelled by a negative exponent) do not change the value.
  while (exponent < 0 && !digits.empty()) {
    // A non-zero digit remains below the units place, so the value is not whole. "1.50e1" passes
    // as 15 where the styles allow it, but "1.5" is refused.
    if (digits.back() != '0') return std::nullopt;
    digits.remove_suffix(1);
    ++exponent;
  }
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string_view::npos) return T(0);
  digits.remove_prefix(firstNonZero);
  // An int64_t has at most 19 digits, so more than 20 can't fit, and the limit keeps the 128-bit
  // sum below from overflowing. Leading zeros were removed before and don't count.
  if (exponent > 20 || static_cast<int64_t>(digits.size()) + exponent > 20) return std::nullopt;
  unsigned __int128 magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
  for (int64_t i = 0; i < exponent; ++i) magnitude *= 10;
  using U = unsigned __int128;
  const U maxPositive = static_cast<U>(std::numeric_limits<T>::max());
  if (scanned.negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    // The negative range reaches one further than the positive one. For int32_t the magnitude
    // 2147483648 does not fit before negation, so the minimum is returned directly.
    if (magnitude == maxPositive + 1) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(magnitude));
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<T>(magnitude);
}

// Integers out of range arrive here as empty values too and raise the same FormatError as
// malformed text. Floating-point overflow does not, since it has already become infinity.
template <typename T>
T OrThrow(std::optional<T> value, std::string_view text, const char* what) {
  if (!value)
    throw FormatError("Input string was not in a correct format for " + std::string(what) + ": \"" +
                      std::string(text) + "\"");
  return *value;
}

}  // namespace

std::string FormatGeneral(double value, int precision) {
  return GeneralText(value, precision, Invariant());
}
std::string FormatGeneral(double value, int precision, const CultureInfo& culture) {
  return GeneralText(value, precision, culture.NumberFormat());
}
std::string FormatFloat(float value) {
  // Seven digits hide what widening to double reveals: 0.1f is about 0.100000001490116 but is
  // written "0.1".
  return GeneralText(value, 7, Invariant());
}
std::string FormatDouble(double value) {
  // Fifteen digits turn 0.1 + 0.2 into "0.3", so a double that needs 16 or 17 digits does not read
  // back as the same value. FormatGeneral with precision 17 keeps it.
  return GeneralText(value, 15, Invariant());
}
std::string FormatInt64(int64_t value) {
  return std::to_string(value);
}
std::string FormatInt64(int64_t value, const CultureInfo& culture) {
  if (value >= 0) return std::to_string(value);
  std::string digits = std::to_string(value);
  // Swaps the leading minus for the culture's sign in the text, without negating the number, so
  // the smallest int64_t works as well.
  return culture.NumberFormat().negativeSign + digits.substr(1);
}
std::string FormatNumber(double value, int decimals, const CultureInfo& culture) {
  // Differs from FormatFixed only in grouping: 1234567.891 at two decimals is 1,234,567.89 here
  // and 1234567.89 there, given comma and point as the symbols.
  return FixedText(value, decimals, true, culture.NumberFormat());
}
std::string FormatFixed(double value, int decimals, const CultureInfo& culture) {
  return FixedText(value, decimals, false, culture.NumberFormat());
}

std::optional<float> TryParseFloat(std::string_view text, NumberStyles styles) {
  // Converts straight to float. Going through double would round twice and could end on a
  // neighbouring float.
  return ParseFloating<float>(text, Invariant(), styles);
}
std::optional<double> TryParseDouble(std::string_view text, NumberStyles styles) {
  return ParseFloating<double>(text, Invariant(), styles);
}
std::optional<int32_t> TryParseInt32(std::string_view text, NumberStyles styles) {
  return ParseInteger<int32_t>(text, Invariant(), styles);
}
std::optional<int64_t> TryParseInt64(std::string_view text, NumberStyles styles) {
  return ParseInteger<int64_t>(text, Invariant(), styles);
}
std::optional<float> TryParseFloat(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return ParseFloating<float>(text, culture.NumberFormat(), styles);
}
std::optional<double> TryParseDouble(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return ParseFloating<double>(text, culture.NumberFormat(), styles);
}
std::optional<int32_t> TryParseInt32(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return ParseInteger<int32_t>(text, culture.NumberFormat(), styles);
}
std::optional<int64_t> TryParseInt64(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return ParseInteger<int64_t>(text, culture.NumberFormat(), styles);
}

// The Parse functions pass no styles, so they accept what the default styles of the matching
// TryParse accept.
float ParseFloat(std::string_view text) {
  return OrThrow(TryParseFloat(text), text, "a float");
}
double ParseDouble(std::string_view text) {
  return OrThrow(TryParseDouble(text), text, "a double");
}
int32_t ParseInt32(std::string_view text) {
  return OrThrow(TryParseInt32(text), text, "an int");
}
int64_t ParseInt64(std::string_view text) {
  return OrThrow(TryParseInt64(text), text, "a long");
}
float ParseFloat(std::string_view text, const CultureInfo& culture) {
  return OrThrow(TryParseFloat(text, culture), text, "a float");
}
double ParseDouble(std::string_view text, const CultureInfo& culture) {
  return OrThrow(TryParseDouble(text, culture), text, "a double");
}
int32_t ParseInt32(std::string_view text, const CultureInfo& culture) {
  return OrThrow(TryParseInt32(text, culture), text, "an int");
}
int64_t ParseInt64(std::string_view text, const CultureInfo& culture) {
  return OrThrow(TryParseInt64(text, culture), text, "a long");
}

}  // namespace Engine::Text
