#include "platform/math/math_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Engine::MathText {

std::string Fixed(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 99) decimals = 99;

  // A float carries about seven significant digits; the engine writes those and rounds them to
  // the requested decimals, halves away from zero. Working from the seven digits rather than the
  // exact binary value is why 1.005f writes as "1.01".
  bool negative = std::signbit(value);
  double magnitude = std::fabs(static_cast<double>(value));
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 6);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  // text is "d.dddddde[+-]XX".
  std::string digits;
  digits += text[0];
  digits.append(text.substr(2, 6));
  int exponent = std::atoi(std::string(text.substr(9)).c_str());

  // value * 10^decimals = digits * 10^shift.
  int shift = exponent - 6 + decimals;
  std::string scaled;
  if (shift >= 0) {
    scaled = digits + std::string(static_cast<size_t>(shift), '0');
  } else {
    int keep = 7 + shift;
    if (keep < 0) {
      scaled = "0";
    } else {
      bool roundUp = keep < 7 && digits[static_cast<size_t>(keep)] >= '5';
      scaled = keep == 0 ? "0" : digits.substr(0, static_cast<size_t>(keep));
      if (roundUp) {
        int i = static_cast<int>(scaled.size()) - 1;
        while (i >= 0 && scaled[static_cast<size_t>(i)] == '9') {
          scaled[static_cast<size_t>(i)] = '0';
          --i;
        }
        if (i < 0) {
          scaled.insert(scaled.begin(), '1');
        } else {
          ++scaled[static_cast<size_t>(i)];
        }
      }
    }
  }
  size_t firstNonZero = scaled.find_first_not_of('0');
  bool isZero = firstNonZero == std::string::npos;
  scaled = isZero ? "0" : scaled.substr(firstNonZero);
  if (scaled.size() < static_cast<size_t>(decimals) + 1) {
    scaled.insert(0, static_cast<size_t>(decimals) + 1 - scaled.size(), '0');
  }
  if (decimals > 0) scaled.insert(scaled.size() - static_cast<size_t>(decimals), 1, '.');
  if (negative && !isZero) scaled.insert(scaled.begin(), '-');
  return scaled;
}

}  // namespace Engine::MathText
