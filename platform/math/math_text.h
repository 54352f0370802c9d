// Number text for the math types' ToString forms: fixed decimals, "." as the decimal point,
// independent of the process locale. Used by every value type in platform/math.
#pragma once

#include <string>

namespace Engine::MathText {

// `value` with exactly `decimals` digits after the point, halves rounded away from zero, as the
// engine's fixed-point format writes them. A result that rounds to zero carries no minus sign.
// NaN and infinities give "NaN", "Infinity" and "-Infinity".
std::string Fixed(float value, int decimals);

}  // namespace Engine::MathText
