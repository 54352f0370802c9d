/*
 * Indexed access and text output for the three-component int vector. The const indexer goes
 * through the mutable one, so one switch decides which indices are valid.
 */
#include "platform/math/vector3_int.h"

#include "platform/engine/errors.h"

namespace Engine {

int& Vector3Int::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
  }
  throw ArgumentError("Invalid Vector3Int index " + std::to_string(index));
}

int Vector3Int::operator[](int index) const {
  return const_cast<Vector3Int&>(*this)[index];
}

std::string Vector3Int::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

}  // namespace Engine
