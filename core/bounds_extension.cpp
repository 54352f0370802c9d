/*
 * Computes new boxes, points and measures from a box and leaves the input box unchanged. Moves and
 * resizes rebuild a box from its centre and full size, while margins and merges work on the min
 * and max corners through SetMinMax. The short overloads of GetZoomed and GetScaled forward to the
 * most detailed one, so a change there reaches them all. The random forms draw from OrvoRandom,
 * whose source can be replaced, so the number and order of draws are part of their behaviour.
 */
#include "core/bounds_extension.h"

#include "core/orvo_random.h"
#include "core/vector3_extension.h"

using Engine::Bounds;
using Engine::Vector3;

std::array<Vector3, 8> BoundsExtension::GetVertices(const Bounds& self) {
  Vector3 min = self.min();
  Vector3 max = self.max();
  return {Vector3(min.x, min.y, min.z), Vector3(max.x, min.y, min.z), Vector3(max.x, max.y, min.z),
          Vector3(min.x, max.y, min.z), Vector3(min.x, min.y, max.z), Vector3(max.x, min.y, max.z),
          Vector3(max.x, max.y, max.z), Vector3(min.x, max.y, max.z)};
}

// The z axis is dropped: centre (5, 5, 0) with size (2, 4, 6) gives the rectangle (5, 5, 2, 4).
Engine::Rect BoundsExtension::ToRect(const Bounds& self) {
  Vector3 size = self.size();
  return {self.center.x, self.center.y, size.x, size.y};
}

// The constructor takes the full size, not the half size, so passing size() on keeps every edge
// length.
Bounds BoundsExtension::NewX(const Bounds& self, float x) {
  return Bounds(Vector3Extension::NewX(self.center, x), self.size());
}
Bounds BoundsExtension::NewY(const Bounds& self, float y) {
  return Bounds(Vector3Extension::NewY(self.center, y), self.size());
}
Bounds BoundsExtension::NewZ(const Bounds& self, float z) {
  return Bounds(Vector3Extension::NewZ(self.center, z), self.size());
}
Bounds BoundsExtension::NewXY(const Bounds& self, float x, float y) {
  return Bounds(Vector3Extension::NewXY(self.center, x, y), self.size());
}
Bounds BoundsExtension::NewXZ(const Bounds& self, float x, float z) {
  return Bounds(Vector3Extension::NewXZ(self.center, x, z), self.size());
}
Bounds BoundsExtension::NewYZ(const Bounds& self, float y, float z) {
  return Bounds(Vector3Extension::NewYZ(self.center, y, z), self.size());
}
// Both x faces move by half the change: width 2 around x = 0 spans -1 to 1, and width 6 spans -3
// to 3.
Bounds BoundsExtension::NewW(const Bounds& self, float width) {
  return Bounds(self.center, Vector3Extension::NewX(self.size(), width));
}
Bounds BoundsExtension::NewH(const Bounds& self, float height) {
  return Bounds(self.center, Vector3Extension::NewY(self.size(), height));
}
Bounds BoundsExtension::NewD(const Bounds& self, float depth) {
  return Bounds(self.center, Vector3Extension::NewZ(self.size(), depth));
}
Bounds BoundsExtension::NewWH(const Bounds& self, float width, float height) {
  return Bounds(self.center, Vector3Extension::NewXY(self.size(), width, height));
}
Bounds BoundsExtension::NewWD(const Bounds& self, float width, float depth) {
  return Bounds(self.center, Vector3Extension::NewXZ(self.size(), width, depth));
}
Bounds BoundsExtension::NewHD(const Bounds& self, float height, float depth) {
  return Bounds(self.center, Vector3Extension::NewYZ(self.size(), height, depth));
}

// The margin applies on both sides, so offset 1 makes each edge 2 longer; a negative offset
// shrinks the box.
Bounds BoundsExtension::GetZoomed(const Bounds& self, float offset) {
  Vector3 v(offset, offset, offset);
  return GetZoomed(self, v, v);
}

Bounds BoundsExtension::GetZoomed(const Bounds& self, const Vector3& cornerOffset) {
  return GetZoomed(self, cornerOffset, cornerOffset);
}

// Different offsets also move the centre: 0 to 2 with offsets 1 and 3 becomes -1 to 5, and the
// centre goes from 1 to 2.
Bounds BoundsExtension::GetZoomed(const Bounds& self, const Vector3& minCornerOffset,
                                  const Vector3& maxCornerOffset) {
  Bounds result;
  result.SetMinMax(self.min() - minCornerOffset, self.max() + maxCornerOffset);
  return result;
}

Bounds BoundsExtension::GetScaled(const Bounds& self, float scale) {
  return GetScaled(self, scale, scale, scale);
}

Bounds BoundsExtension::GetScaled(const Bounds& self, float scaleX, float scaleY, float scaleZ) {
  Vector3 size = self.size();
  return Bounds(self.center, {size.x * scaleX, size.y * scaleY, size.z * scaleZ});
}

Bounds BoundsExtension::GetScaled(const Bounds& self, const Vector3& scale) {
  return GetScaled(self, scale.x, scale.y, scale.z);
}

Bounds BoundsExtension::GetMerged(const Bounds& self, const Vector3& point) {
  Bounds result;
  result.SetMinMax(Vector3::Min(self.min(), point), Vector3::Max(self.max(), point));
  return result;
}

// The result also covers the gap between the boxes: 0 to 1 merged with 4 to 5 gives 0 to 5.
Bounds BoundsExtension::GetMerged(const Bounds& self, const Bounds& bounds) {
  Bounds result;
  result.SetMinMax(Vector3::Min(self.min(), bounds.min()), Vector3::Max(self.max(), bounds.max()));
  return result;
}

// Two opposite corners are enough because both boxes are axis-aligned; the other six corners mix
// the same coordinates.
bool BoundsExtension::Contains(const Bounds& source, const Bounds& target) {
  return source.Contains(target.min()) && source.Contains(target.max());
}

float BoundsExtension::GetPerimeter(const Bounds& self) {
  Vector3 size = self.size();
  return 4 * (size.x + size.y + size.z);
}

Vector3 BoundsExtension::RandomPosition(const Bounds& self) {
  return OrvoRandom::Position(self.min(), self.max());
}

// Takes three coordinate draws and then the face draw, although one coordinate is overwritten. The
// chance is per face, not per area, so a narrow face receives as many points as a wide one.
Vector3 BoundsExtension::RandomPositionOnEdge(const Bounds& self) {
  Vector3 p = RandomPosition(self);
  Vector3 min = self.min();
  Vector3 max = self.max();
  // The integer range excludes its upper end, so 5 is the largest index and falls to the default
  // case.
  switch (OrvoRandom::Source().Range(0, 6)) {
    case 0:
      p.x = max.x;
      break;
    case 1:
      p.y = max.y;
      break;
    case 2:
      p.z = max.z;
      break;
    case 3:
      p.x = min.x;
      break;
    case 4:
      p.y = min.y;
      break;
    default:
      p.z = min.z;
      break;
  }
  return p;
}
