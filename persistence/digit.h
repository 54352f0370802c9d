// Units for shortening big numbers for the player ("1.2M", "3.4万"): one unit per record, and
// the English short-scale, simplified and traditional Chinese myriad tables. Formatting
// follows the current culture's number format.
#pragma once

#include <string>
#include <vector>

struct Digit {
  std::string name;
  std::string symbol;  // appended to a formatted number
  int place = 0;       // the power of ten of the unit
  double unit = 1;     // 10 to the power `place`

  Digit() = default;
  Digit(std::string name, int place);  // symbol = name
  Digit(std::string name, std::string symbol, int place);

  // In ascending order of place; the first entry is the empty unit of place 0.
  static const std::vector<Digit> DIGITS_EN;
  static const std::vector<Digit> DIGITS_CN;
  static const std::vector<Digit> DIGITS_CT;
  static const std::vector<Digit>& DIGITS;  // DIGITS_EN

  // The value in the largest unit it reaches, one decimal (none in the first unit), capped one
  // tenth below the next unit so it never shows 1,000.0 of a unit. An empty table raises
  // Engine::ArgumentError.
  static std::string Format(double value);
  static std::string Format(double value, const std::vector<Digit>& digits);
};
