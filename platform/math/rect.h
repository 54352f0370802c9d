// A 2D rectangle of floats (`Rect`): x and y are its minimum corner, width and height its size.
// Point containment is half-open (the minimum edges belong to it, the maximum edges do not).
// Used by UI layout, cameras, preferences and the rectangle helpers of the core framework.
#pragma once

#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static const Rect zero;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  Vector2 position() const { return {x, y}; }
  void SetPosition(const Vector2& value) {
    x = value.x;
    y = value.y;
  }
  Vector2 size() const { return {width, height}; }
  void SetSize(const Vector2& value) {
    width = value.x;
    height = value.y;
  }
  Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Moves the rectangle so its centre is value; the size stays.
  void SetCenter(const Vector2& value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  // The min and max setters move one corner and keep the other.
  void SetMin(const Vector2& value) {
    SetXMin(value.x);
    SetYMin(value.y);
  }
  void SetMax(const Vector2& value) {
    SetXMax(value.x);
    SetYMax(value.y);
  }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  void SetXMin(float value) {
    float oldXMax = xMax();
    x = value;
    width = oldXMax - x;
  }
  void SetYMin(float value) {
    float oldYMax = yMax();
    y = value;
    height = oldYMax - y;
  }
  void SetXMax(float value) { width = value - x; }
  void SetYMax(float value) { height = value - y; }

  // xMin <= p.x < xMax and yMin <= p.y < yMax; the Vector3 form ignores z. With allowInverse a
  // rectangle of negative width or height is tested as its mirrored, positive form.
  bool Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
  bool Contains(const Vector3& point, bool allowInverse) const;
  // True when the open interiors overlap (touching edges do not count).
  bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }
  bool Overlaps(const Rect& other, bool allowInverse) const;

  // "(x:0.00, y:0.00, width:1.00, height:1.00)".
  std::string ToString() const;
  std::string ToString(int decimals) const;

  // Exact component comparison.
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace Engine
