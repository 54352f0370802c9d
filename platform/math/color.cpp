/*
 * Provides Color's indexed channel access, its text form and the conversions to and from HSV.
 * RGBToHSV finds the dominant channel and passes it to a helper with the matching hue offset;
 * HSVToRGB goes back by splitting the hue into six sextants. Alpha plays no part in HSV: it is
 * ignored on the way in and set to 1 on the way out.
 */
#include "platform/math/color.h"

#include <cmath>

#include "platform/engine/errors.h"
#include "platform/math/math_text.h"

namespace Engine {

namespace {

// H, S and V from the dominant channel and the two others; offset picks the hue sextant pair.
void RGBToHSVHelper(float offset, float dominantColor, float colorOne, float colorTwo, float& H, float& S,
                    float& V) {
  V = dominantColor;
  if (V != 0.0f) {
    // The caller passes the largest channel as dominantColor, so the smallest must be one of the
    // other two.
    float small = colorOne > colorTwo ? colorTwo : colorOne;
    float diff = V - small;
    if (diff != 0.0f) {
      S = diff / V;
      // Hue is counted in sixths here. For (0.2, 0.4, 0.3) green dominates with offset 2: 2 + (0.3
      // - 0.2) / 0.2 = 2.5, and 2.5 / 6 is about 0.417.
      H = offset + ((colorOne - colorTwo) / diff);
    } else {
      S = 0.0f;
      H = offset + (colorOne - colorTwo);
    }
    H /= 6.0f;
    // Only a dominant red with more blue than green goes negative: magenta gives -1 / 6, which
    // wraps to 5 / 6.
    if (H < 0.0f) H += 1.0f;
  } else {
    S = 0.0f;
    H = 0.0f;
  }
}

}  // namespace

float& Color::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
  }
  throw ArgumentError("Invalid Color index " + std::to_string(index));
}

// Reuses the switch of the non-const overload; the channel is only read, so the const object is
// not changed.
float Color::operator[](int index) const {
  return const_cast<Color&>(*this)[index];
}

std::string Color::ToString() const {
  return ToString(3);
}

std::string Color::ToString(int decimals) const {
  return "RGBA(" + MathText::Fixed(r, decimals) + ", " + MathText::Fixed(g, decimals) + ", " +
         MathText::Fixed(b, decimals) + ", " + MathText::Fixed(a, decimals) + ")";
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  // Starting from white supplies the alpha of 1; the code below writes only r, g and b.
  Color result = white;
  if (S == 0.0f) {
    result.r = V;
    result.g = V;
    result.b = V;
    return result;
  }
  if (V == 0.0f) {
    result.r = 0.0f;
    result.g = 0.0f;
    result.b = 0.0f;
    return result;
  }
  // The whole part selects the sextant and the fraction t the place within it. Hue 0.75 gives 4.5:
  // sextant 4, t = 0.5.
  float hToFloor = H * 6.0f;
  float sextant = std::floor(hToFloor);
  float t = hToFloor - sextant;
  // var1 is the lowest channel. As t grows, var2 falls from V towards var1 and var3 rises from
  // var1 towards V.
  float var1 = V * (1.0f - S);
  float var2 = V * (1.0f - S * t);
  float var3 = V * (1.0f - S * (1.0f - t));
  // Hue 1 (sextant 6) is hue 0; hues a little outside [0, 1] wrap to the neighbouring sextant.
  int index = std::isfinite(sextant) ? static_cast<int>(std::fmod(sextant, 6.0f)) : 0;
  // fmod keeps the sign, so hue -0.1 gives sextant -1, which becomes 5.
  if (index < 0) index += 6;
  switch (index) {
    case 0:
      result.r = V;
      result.g = var3;
      result.b = var1;
      break;
    case 1:
      result.r = var2;
      result.g = V;
      result.b = var1;
      break;
    case 2:
      result.r = var1;
      result.g = V;
      result.b = var3;
      break;
    case 3:
      result.r = var1;
      result.g = var2;
      result.b = V;
      break;
    case 4:
      result.r = var3;
      result.g = var1;
      result.b = V;
      break;
    default:
      result.r = V;
      result.g = var1;
      result.b = var2;
      break;
  }
  if (!hdr) {
    result.r = Mathf::Clamp(result.r, 0.0f, 1.0f);
    result.g = Mathf::Clamp(result.g, 0.0f, 1.0f);
    result.b = Mathf::Clamp(result.b, 0.0f, 1.0f);
  }
  return result;
}

void Color::RGBToHSV(const Color& rgbColor, float& H, float& S, float& V) {
  // Blue must be strictly largest and green strictly above red, so ties between red and another
  // channel go to red. A grey therefore takes offset 0 and gets hue 0.
  if (rgbColor.b > rgbColor.g && rgbColor.b > rgbColor.r) {
    RGBToHSVHelper(4.0f, rgbColor.b, rgbColor.r, rgbColor.g, H, S, V);
  } else if (rgbColor.g > rgbColor.r) {
    RGBToHSVHelper(2.0f, rgbColor.g, rgbColor.b, rgbColor.r, H, S, V);
  } else {
    RGBToHSVHelper(0.0f, rgbColor.r, rgbColor.g, rgbColor.b, H, S, V);
  }
}

}  // namespace Engine
