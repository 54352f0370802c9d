/*
 * Answers containment, overlap and distance queries for Bounds and formats it as text. The queries
 * derive both corners from centre and extents on each call, and SqrDistance builds on
 * ClosestPoint.
 */
#include "platform/math/bounds.h"

namespace Engine {

bool Bounds::Contains(const Vector3& point) const {
  Vector3 lo = min();
  Vector3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

// One separated axis is enough to return false. With <=, x ranges -1 to 1 and 1 to 3 count as
// touching.
bool Bounds::Intersects(const Bounds& bounds) const {
  Vector3 lo = min();
  Vector3 hi = max();
  Vector3 otherLo = bounds.min();
  Vector3 otherHi = bounds.max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
         lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  Vector3 lo = min();
  Vector3 hi = max();
  return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
          Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const {
  return (point - ClosestPoint(point)).sqrMagnitude();
}

std::string Bounds::ToString() const {
  return ToString(2);
}

std::string Bounds::ToString(int decimals) const {
  return "Center: " + center.ToString(decimals) + ", Extents: " + extents.ToString(decimals);
}

}  // namespace Engine
