/*
 * Builds a ray's text from the strings of its two vectors.
 */
#include "platform/math/ray.h"

namespace Engine {

std::string Ray::ToString() const {
  return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString();
}

}  // namespace Engine
