// An axis-aligned box of floats (`Bounds`): centre and extents (half the size). Containment and
// intersection are closed (faces belong to the box). Used by renderers, colliders, preferences
// and the box helpers of the core framework.
#pragma once

#include <string>

#include "platform/math/vector3.h"

namespace Engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // size is the full size; the extents are half of it.
  constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  void SetSize(const Vector3& value) { extents = value * 0.5f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // The min and max setters move one corner and keep the other.
  void SetMin(const Vector3& value) { SetMinMax(value, max()); }
  void SetMax(const Vector3& value) { SetMinMax(min(), value); }
  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Grows the box to hold the point or the other box.
  void Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
  }
  void Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
  }
  // Grows the size by amount on every axis (the extents by half of it).
  void Expand(float amount) {
    float half = amount * 0.5f;
    extents += Vector3(half, half, half);
  }
  void Expand(const Vector3& amount) { extents += amount * 0.5f; }

  // min <= p <= max on every axis.
  bool Contains(const Vector3& point) const;
  // True when the closed boxes share at least one point.
  bool Intersects(const Bounds& bounds) const;
  // The point of the box nearest to point (point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  // Squared distance from point to the box; 0 inside.
  float SqrDistance(const Vector3& point) const;

  // "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)".
  std::string ToString() const;
  std::string ToString(int decimals) const;

  // Approximate, through the vectors' equality.
  friend bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
  friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

}  // namespace Engine
