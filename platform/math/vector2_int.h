// A 2D vector of ints (`Vector2Int`): grid cells and pixel sizes. Equality is exact.
#pragma once

#include <cmath>
#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace Engine {

struct Vector2Int {
  // Zero defaults make a default-constructed vector equal to zero.
  int x = 0;
  int y = 0;

  // Only declared here, because the struct is still incomplete inside its own body; the constexpr
  // definitions follow after it.
  static const Vector2Int zero;
  static const Vector2Int one;
  static const Vector2Int up;
  static const Vector2Int down;
  static const Vector2Int left;
  static const Vector2Int right;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x, int y) : x(x), y(y) {}
  // Widening to floats is lossless in range, so it is implicit as in the engine.
  constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  // 0 is x, 1 is y; any other index raises ArgumentError.
  int& operator[](int index);
  int operator[](int index) const;

  void Set(int newX, int newY) {
    x = newX;
    y = newY;
  }

  // The sum of squares is formed in int and only then cast, so it must fit an int: (3, 4) gives
  // 25, then 5. With y at 0, x can go up to 46340.
  float magnitude() const { return std::sqrt(static_cast<float>(x * x + y * y)); }
  int sqrMagnitude() const { return x * x + y * y; }
  void Scale(const Vector2Int& scale) {
    x *= scale.x;
    y *= scale.y;
  }
  // Each component clamped into [min, max] of its axis.
  void Clamp(const Vector2Int& min, const Vector2Int& max) {
    // The upper bound is applied last, so it wins if the bounds cross: x 5 with min 4 and max 3
    // ends as 3.
    x = Mathf::Max(min.x, x);
    x = Mathf::Min(max.x, x);
    y = Mathf::Max(min.y, y);
    y = Mathf::Min(max.y, y);
  }

  // "(1, 2)".
  std::string ToString() const;

  static float Distance(const Vector2Int& a, const Vector2Int& b) {
    // Only the subtraction runs in int. The squares are floats, so a long distance does not need
    // its square to fit an int as magnitude() does. (1, 1) to (4, 5) gives 5.
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
  }
  // Works per axis, so the result can mix both inputs: (1, 5) and (3, 2) give (1, 2).
  static Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  static Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
  // Halves go to the even neighbour: (0.5, 1.5) becomes (0, 2).
  static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
  // Rounds down, also below zero: -1.5 becomes -2, whereas CeilToInt gives -1.
  static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
  static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }

  friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
    return {a.x + b.x, a.y + b.y};
  }
  friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
    return {a.x - b.x, a.y - b.y};
  }
  friend constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
  // Multiplies per component and yields a vector, not a dot product: (2, 3) * (4, 5) is (8, 15).
  friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) {
    return {a.x * b.x, a.y * b.y};
  }
  friend constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
  // Integer division truncating towards zero.
  friend constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
  // Needs no tolerance, unlike the float vectors, since ints carry no rounding error.
  friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) {
    return a.x == b.x && a.y == b.y;
  }
  friend constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace Engine
