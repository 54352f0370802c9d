/*
 * Forwards to Digit::Format, so unit choice, rounding, capping and errors are decided there.
 */
#include "persistence/double_extension.h"

std::string DoubleExtension::ToBigNumber(double value) {
  return Digit::Format(value, Digit::DIGITS_EN);
}

std::string DoubleExtension::ToBigNumber(double value, const std::vector<Digit>& digits) {
  return Digit::Format(value, digits);
}
