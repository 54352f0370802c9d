/*
 * Indexed access and text output for the int vector. The const indexer delegates to the mutable
 * one, so both raise the same ArgumentError.
 */
#include "platform/math/vector2_int.h"

#include "platform/engine/errors.h"

namespace Engine {

int& Vector2Int::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
  }
  throw ArgumentError("Invalid Vector2Int index " + std::to_string(index));
}

int Vector2Int::operator[](int index) const {
  return const_cast<Vector2Int&>(*this)[index];
}

std::string Vector2Int::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace Engine
