// A 2D rectangle of ints (`RectInt`): pixel and grid areas. Containment is half-open like
// `Rect`; a negative width or height extends the rectangle the other way. Equality is exact.
#pragma once

#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/math/vector2_int.h"

namespace Engine {

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr RectInt() = default;
  constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
  constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  Vector2Int position() const { return {x, y}; }
  Vector2Int size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  int xMin() const { return Mathf::Min(x, x + width); }
  int yMin() const { return Mathf::Min(y, y + height); }
  int xMax() const { return Mathf::Max(x, x + width); }
  int yMax() const { return Mathf::Max(y, y + height); }
  Vector2Int min() const { return {xMin(), yMin()}; }
  Vector2Int max() const { return {xMax(), yMax()}; }

  void SetMinMax(const Vector2Int& minPosition, const Vector2Int& maxPosition) {
    x = minPosition.x;
    y = minPosition.y;
    width = maxPosition.x - minPosition.x;
    height = maxPosition.y - minPosition.y;
  }

  // xMin <= p.x < xMax and yMin <= p.y < yMax.
  bool Contains(const Vector2Int& point) const {
    return point.x >= xMin() && point.y >= yMin() && point.x < xMax() && point.y < yMax();
  }
  // True when the interiors overlap (touching edges do not count).
  bool Overlaps(const RectInt& other) const {
    return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() && other.yMax() > yMin();
  }

  // "(x:0, y:0, width:1, height:1)".
  std::string ToString() const;

  friend constexpr bool operator==(const RectInt& a, const RectInt& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const RectInt& a, const RectInt& b) { return !(a == b); }
};

}  // namespace Engine
