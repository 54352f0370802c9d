// An axis-aligned box of ints (`BoundsInt`): position (minimum corner) and size. Containment is
// half-open like `RectInt`; a negative size extends the box the other way. Equality is exact.
#pragma once

#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"
#include "platform/math/vector3_int.h"

namespace Engine {

// Position is the minimum corner only while size is not negative. Code that needs true corners
// should call min() and max(), which sort the two ends on each axis.
struct BoundsInt {
  Vector3Int position;
  Vector3Int size;

  constexpr BoundsInt() = default;
  constexpr BoundsInt(int xMin, int yMin, int zMin, int sizeX, int sizeY, int sizeZ)
      : position(xMin, yMin, zMin), size(sizeX, sizeY, sizeZ) {}
  constexpr BoundsInt(const Vector3Int& position, const Vector3Int& size) : position(position), size(size) {}

  // x, y and z return the stored position, which differs from xMin, yMin and zMin where the size
  // is negative.
  int x() const { return position.x; }
  int y() const { return position.y; }
  int z() const { return position.z; }
  // Takes the lower of the two ends: position 3 with size -2 gives xMin 1 and xMax 3.
  int xMin() const { return Mathf::Min(position.x, position.x + size.x); }
  int yMin() const { return Mathf::Min(position.y, position.y + size.y); }
  int zMin() const { return Mathf::Min(position.z, position.z + size.z); }
  int xMax() const { return Mathf::Max(position.x, position.x + size.x); }
  int yMax() const { return Mathf::Max(position.y, position.y + size.y); }
  int zMax() const { return Mathf::Max(position.z, position.z + size.z); }
  Vector3Int min() const { return {xMin(), yMin(), zMin()}; }
  Vector3Int max() const { return {xMax(), yMax(), zMax()}; }
  // Dividing by 2.0f keeps the half: position 0 with size 5 gives 2.5.
  Vector3 center() const {
    return {position.x + size.x / 2.0f, position.y + size.y / 2.0f, position.z + size.z / 2.0f};
  }

  // The corners are not sorted; a swapped pair is stored as a negative size.
  void SetMinMax(const Vector3Int& minPosition, const Vector3Int& maxPosition) {
    position = minPosition;
    size = maxPosition - minPosition;
  }

  // min <= p < max on every axis.
  bool Contains(const Vector3Int& point) const {
    // The upper end is excluded, so a zero size on any axis leaves the box with no points.
    return point.x >= xMin() && point.y >= yMin() && point.z >= zMin() && point.x < xMax() &&
           point.y < yMax() && point.z < zMax();
  }

  // "Position: (0, 0, 0), Size: (1, 1, 1)".
  std::string ToString() const;

  // Compares stored fields, so position 3 with size -2 differs from position 1 with size 2, though
  // both span 1 to 3.
  friend constexpr bool operator==(const BoundsInt& a, const BoundsInt& b) {
    return a.position == b.position && a.size == b.size;
  }
  friend constexpr bool operator!=(const BoundsInt& a, const BoundsInt& b) { return !(a == b); }
};

}  // namespace Engine
