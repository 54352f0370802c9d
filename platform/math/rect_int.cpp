/*
 * Writes the stored fields unordered, so a negative width or height keeps its sign.
 */
#include "platform/math/rect_int.h"

namespace Engine {

std::string RectInt::ToString() const {
  return "(x:" + std::to_string(x) + ", y:" + std::to_string(y) + ", width:" + std::to_string(width) +
         ", height:" + std::to_string(height) + ")";
}

}  // namespace Engine
