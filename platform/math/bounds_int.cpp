/*
 * Formats a BoundsInt as text, printing position and size as stored.
 */
#include "platform/math/bounds_int.h"

namespace Engine {

std::string BoundsInt::ToString() const {
  return "Position: " + position.ToString() + ", Size: " + size.ToString();
}

}  // namespace Engine
