// Big-number text of a double for the player: Digit::Format under a unit table.
#pragma once

#include <string>
#include <vector>

#include "persistence/digit.h"

struct DoubleExtension {
  static std::string ToBigNumber(double value);  // English units
  static std::string ToBigNumber(double value, const std::vector<Digit>& digits);
};
