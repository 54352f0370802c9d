// BoundsExtension: value operations on axis-aligned boxes for the interface helpers: the eight
// corners, the rectangle form, copies with a new centre, size, margin or scale, merging,
// containment, the summed edge length and random points inside or on a face. Stateless; draws
// come from the random utilities' source (the engine's generator). Main thread for the random
// forms.
#pragma once

#include <array>

#include "platform/math/bounds.h"
#include "platform/math/rect.h"
#include "platform/math/vector3.h"

class BoundsExtension {
 public:
  using Bounds = Engine::Bounds;
  using Vector3 = Engine::Vector3;

  BoundsExtension() = delete;

  // The four corners of the min.z face (bottom-left, bottom-right, top-right, top-left in x and
  // y), then the same four at max.z.
  static std::array<Vector3, 8> GetVertices(const Bounds& self);
  // Position (lower-left corner) (centre.x, centre.y), size (size.x, size.y).
  static Engine::Rect ToRect(const Bounds& self);

  // The centre with the named components replaced; the size stays.
  static Bounds NewX(const Bounds& self, float x);
  static Bounds NewY(const Bounds& self, float y);
  static Bounds NewZ(const Bounds& self, float z);
  static Bounds NewXY(const Bounds& self, float x, float y);
  static Bounds NewXZ(const Bounds& self, float x, float z);
  static Bounds NewYZ(const Bounds& self, float y, float z);
  // The size with width (x), height (y) or depth (z) replaced; the centre stays.
  static Bounds NewW(const Bounds& self, float width);
  static Bounds NewH(const Bounds& self, float height);
  static Bounds NewD(const Bounds& self, float depth);
  static Bounds NewWH(const Bounds& self, float width, float height);
  static Bounds NewWD(const Bounds& self, float width, float depth);
  static Bounds NewHD(const Bounds& self, float height, float depth);
  static Bounds NewCenter(const Bounds& self, const Vector3& center) { return Bounds(center, self.size()); }
  static Bounds NewSize(const Bounds& self, const Vector3& size) { return Bounds(self.center, size); }

  // From min - minCornerOffset to max + maxCornerOffset.
  static Bounds GetZoomed(const Bounds& self, float offset);
  static Bounds GetZoomed(const Bounds& self, const Vector3& cornerOffset);
  static Bounds GetZoomed(const Bounds& self, const Vector3& minCornerOffset, const Vector3& maxCornerOffset);
  // The size scaled per axis; the centre stays. The vector form is the per-axis form.
  static Bounds GetScaled(const Bounds& self, float scale);
  static Bounds GetScaled(const Bounds& self, float scaleX, float scaleY, float scaleZ);
  static Bounds GetScaled(const Bounds& self, const Vector3& scale);

  static Bounds GetMerged(const Bounds& self, const Vector3& point);
  static Bounds GetMerged(const Bounds& self, const Bounds& bounds);

  // Both target.min and target.max inside source (closed faces).
  static bool Contains(const Bounds& source, const Bounds& target);
  // The summed length of the 12 edges: 4 * (size.x + size.y + size.z).
  static float GetPerimeter(const Bounds& self);
  // x, y and z drawn in that order, each over its closed range.
  static Vector3 RandomPosition(const Bounds& self);
  // A point drawn inside, then a face index from 0 to 5 with equal chances: 0 to 2 put x, y
  // or z on max, 3 to 5 on min.
  static Vector3 RandomPositionOnEdge(const Bounds& self);
};
