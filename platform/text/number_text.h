// Number text in the engine's forms: the invariant stored forms ("." decimal, no grouping) that
// preference values and save texts use, and the culture-dependent forms shown to the player.
// Parsing never looks at the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class CultureInfo;

// What a number parse accepts, as the engine's number styles name them.
enum class NumberStyles : unsigned {
  None = 0,
  AllowLeadingWhite = 1u << 0,
  AllowTrailingWhite = 1u << 1,
  AllowLeadingSign = 1u << 2,
  AllowDecimalPoint = 1u << 5,
  AllowThousands = 1u << 6,
  AllowExponent = 1u << 7,
  // White space, sign, digits: the default for integers.
  Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
  // Integer plus decimal point and exponent.
  Float = Integer | AllowDecimalPoint | AllowExponent,
  // Float plus group separators: the default for float and double.
  FloatWithThousands = Float | AllowThousands,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
  return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
  return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

namespace Text {

// --- Formatting -------------------------------------------------------------------------------
// General format ("G<precision>"): the shortest of fixed and exponent notation, at most
// `precision` significant digits, trailing zeros dropped. Exponent notation is used when the
// decimal exponent is below -4 or not below the precision, written "E+XX"/"E-XX" with at least two
// exponent digits (1e-7f -> "1E-07", 1.5e20 -> "1.5E+20"). Negative zero keeps its sign ("-0").
// Not-a-number and the infinities are the culture's symbols ("NaN", "Infinity", "-Infinity").
std::string FormatGeneral(double value, int precision);
std::string FormatGeneral(double value, int precision, const CultureInfo& culture);

// Invariant stored forms: single precision with 7 significant digits, double with 15.
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInt64(int64_t value);

// Fixed-point with `decimals` digits after the separator, halves rounded away from zero as the
// engine's number formats do. `FormatNumber` adds the culture's group separators ("N"),
// `FormatFixed` does not ("F").
std::string FormatNumber(double value, int decimals, const CultureInfo& culture);
std::string FormatFixed(double value, int decimals, const CultureInfo& culture);

// Integer under a culture (only the negative sign differs between cultures).
std::string FormatInt64(int64_t value, const CultureInfo& culture);

// --- Parsing ----------------------------------------------------------------------------------
// Try-style: the value, or nothing when the text is not a number of the style (or out of range
// for the integer types). Float and double overflow to the signed infinity and underflow to zero.
// The overloads without a culture read the invariant forms.
std::optional<float> TryParseFloat(std::string_view text,
                                   NumberStyles styles = NumberStyles::FloatWithThousands);
std::optional<double> TryParseDouble(std::string_view text,
                                     NumberStyles styles = NumberStyles::FloatWithThousands);
std::optional<int32_t> TryParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer);
std::optional<int64_t> TryParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer);

std::optional<float> TryParseFloat(std::string_view text, const CultureInfo& culture,
                                   NumberStyles styles = NumberStyles::FloatWithThousands);
std::optional<double> TryParseDouble(std::string_view text, const CultureInfo& culture,
                                     NumberStyles styles = NumberStyles::FloatWithThousands);
std::optional<int32_t> TryParseInt32(std::string_view text, const CultureInfo& culture,
                                     NumberStyles styles = NumberStyles::Integer);
std::optional<int64_t> TryParseInt64(std::string_view text, const CultureInfo& culture,
                                     NumberStyles styles = NumberStyles::Integer);

// Throwing style: Engine::FormatError naming the text when it is not a number of the style.
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text, const CultureInfo& culture);
double ParseDouble(std::string_view text, const CultureInfo& culture);
int32_t ParseInt32(std::string_view text, const CultureInfo& culture);
int64_t ParseInt64(std::string_view text, const CultureInfo& culture);

}  // namespace Text
}  // namespace Engine
