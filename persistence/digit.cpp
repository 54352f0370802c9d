/*
 * Picks a unit for a number by comparing its magnitude with an ascending table, then prints the
 * scaled value followed by the unit's symbol. The tables are built at static initialisation, and
 * the constructor derives each unit from its power of ten. Both Format overloads end in the one
 * that takes a table.
 */
#include "persistence/digit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"
#include "platform/text/number_text.h"

Digit::Digit(std::string name, int place) : Digit(name, name, place) {}

Digit::Digit(std::string name, std::string symbol, int place)
    : name(std::move(name)), symbol(std::move(symbol)), place(place), unit(std::pow(10.0, place)) {}

// Letter case tells units apart: "q" is 10^15 and "Q" is 10^18. Format searches from the front, so
// entries must stay ascending.
const std::vector<Digit> Digit::DIGITS_EN = {
    {"", 0},
    {"Million", "M", 6},
    {"Billion", "B", 9},
    {"trillion", "t", 12},
    {"quadrillion", "q", 15},
    {"Quintillion", "Q", 18},
    {"sextillion", "s", 21},
    {"Septillion", "S", 24},
    {"octillion", "o", 27},
    {"nonillion", "n", 30},
    {"decillion", "d", 33},
    {"Undecillion", "U", 36},
    {"Duodecillion", "D", 39},
    {"Tredecillion", "T", 42},
    {"Quattuordecillion", "Qt", 45},
    {"Quindecillion", "Qd", 48},
    {"Sexdecillion", "Sd", 51},
    {"Septendecillion", "St", 54},
    {"Octodecillion", "O", 57},
    {"Novemdecillion", "N", 60},
    {"vigintillion", "v", 63},
};

const std::vector<Digit> Digit::DIGITS_CN = {
    {"", 0},    {"万", 4},  {"亿", 8},  {"兆", 12}, {"京", 16}, {"垓", 20}, {"秭", 24},
    {"穰", 28}, {"溝", 32}, {"澗", 36}, {"正", 40}, {"載", 44}, {"极", 48},
};

const std::vector<Digit> Digit::DIGITS_CT = {
    {"", 0},    {"萬", 4},  {"億", 8},  {"兆", 12}, {"京", 16}, {"垓", 20}, {"秭", 24},
    {"穰", 28}, {"溝", 32}, {"澗", 36}, {"正", 40}, {"載", 44}, {"極", 48},
};

const std::vector<Digit>& Digit::DIGITS = Digit::DIGITS_EN;

std::string Digit::Format(double value) {
  return Format(value, DIGITS_EN);
}

std::string Digit::Format(double value, const std::vector<Digit>& digits) {
  if (digits.empty()) throw Engine::ArgumentError("Digit::Format needs a non-empty unit table");
  const Engine::CultureInfo& culture = Engine::CultureInfo::CurrentCulture();
  for (size_t k = 1; k < digits.size(); ++k) {
    if (std::fabs(value) < digits[k].unit) {
      const Digit& shown = digits[k - 1];
      // 999,999,999 scales to 999.999999 and is cut to 1000 - 0.1 = 999.9, where rounding to one
      // decimal would give 1,000.0.
      double number = std::min(value / shown.unit, digits[k].unit / shown.unit - 0.1);
      return Engine::Text::FormatNumber(number, k - 1 > 0 ? 1 : 0, culture) + shown.symbol;
    }
  }
  // Values at or beyond the last unit land here uncapped, as does any value with a one-entry
  // table: 1.5e66 becomes "1,500v".
  const Digit& last = digits.back();
  return Engine::Text::FormatNumber(value / last.unit, 0, culture) + last.symbol;
}
