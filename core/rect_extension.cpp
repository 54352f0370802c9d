/*
 * Derives new rectangles, corner lists and random points from a rectangle's min and max corners or
 * its centre. The shorter zoom and scale overloads forward to the widest one, so each rule lives
 * in one body, and no size is clamped on the way. The random calls leave the drawing to
 * OrvoRandom, so whatever source is set there decides the point.
 */
#include "core/rect_extension.h"

#include <algorithm>

#include "core/orvo_random.h"
#include "platform/engine/errors.h"

using Engine::Rect;
using Engine::Vector2;

std::array<Vector2, 4> RectExtension::GetVertices(const Rect& self) {
  Vector2 min = self.min();
  Vector2 max = self.max();
  return {Vector2(min.x, min.y), Vector2(max.x, min.y), Vector2(max.x, max.y), Vector2(min.x, max.y)};
}

Engine::Bounds RectExtension::ToBounds(const Rect& self) {
  Vector2 center = self.center();
  return Engine::Bounds({center.x, center.y, 0}, {self.width, self.height, 0});
}

Rect RectExtension::GetZoomed(const Rect& self, float size) {
  return GetZoomed(self, Vector2(size, size), Vector2(size, size));
}

Rect RectExtension::GetZoomed(const Rect& self, const Vector2& cornerOffset) {
  return GetZoomed(self, cornerOffset, cornerOffset);
}

// The size grows by both offsets together: Rect(0, 0, 4, 2) with 1 at both corners becomes
// Rect(-1, -1, 6, 4).
Rect RectExtension::GetZoomed(const Rect& self, const Vector2& minCornerOffset,
                              const Vector2& maxCornerOffset) {
  Vector2 min = self.min() - minCornerOffset;
  Vector2 max = self.max() + maxCornerOffset;
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Rect RectExtension::GetScaled(const Rect& self, float scale) {
  return GetScaled(self, scale, scale);
}

Rect RectExtension::GetScaled(const Rect& self, float scaleX, float scaleY) {
  // The centre is read from the old rectangle and half the new size taken off it: Rect(2, 2, 4, 4)
  // scaled by 0.5 has centre (4, 4) and size 2, giving Rect(3, 3, 2, 2).
  Vector2 center = self.center();
  float width = self.width * scaleX;
  float height = self.height * scaleY;
  return {center.x - width / 2, center.y - height / 2, width, height};
}

Rect RectExtension::GetScaled(const Rect& self, const Vector2& scale) {
  return GetScaled(self, scale.x, scale.y);
}

Rect RectExtension::GetMerged(const Rect& self, const Vector2& point) {
  return Rect::MinMaxRect(std::min(self.xMin(), point.x), std::min(self.yMin(), point.y),
                          std::max(self.xMax(), point.x), std::max(self.yMax(), point.y));
}

Rect RectExtension::GetMerged(const Rect& self, const Rect& rect) {
  // A rectangle of zero size still counts by its position: Rect(5, 5, 1, 1) merged with Rect(0, 0,
  // 0, 0) gives Rect(0, 0, 6, 6).
  return Rect::MinMaxRect(std::min(self.xMin(), rect.xMin()), std::min(self.yMin(), rect.yMin()),
                          std::max(self.xMax(), rect.xMax()), std::max(self.yMax(), rect.yMax()));
}

bool RectExtension::Contains(const Rect& source, const Rect& target) {
  return source.Contains(target.min()) && source.Contains(target.max());
}

bool RectExtension::Intersects(const Rect& source, const Rect& target) {
  return source.Contains(target.min()) != source.Contains(target.max());
}

Vector2 RectExtension::RandomPosition(const Rect& self) {
  return OrvoRandom::Position(self.min(), self.max());
}

Vector2 RectExtension::RandomPositionOnEdge(const Rect& self) {
  // The order here must match the cases below, because d runs along the edges in this order and
  // each case takes off the lengths before its own. On Rect(10, 20, 4, 2), d = 7 uses up 4 and 2,
  // leaving 1 along the top: x = 14 - 1 = 13.
  float chances[4] = {self.width, self.height, self.width, self.height};
  float d = 0;
  int32_t edge = OrvoRandom::GetRoll(chances, d, false);
  Vector2 min = self.min();
  Vector2 max = self.max();
  switch (edge) {
    case 0:
      return {min.x + d, min.y};
    case 1:
      return {max.x, max.y - (d - self.width)};
    case 2:
      return {max.x - (d - self.width - self.height), max.y};
    case 3:
      return {min.x, min.y + (d - 2 * self.width - self.height)};
    default:
      throw Engine::InvalidOperationError("unexpected result");
  }
}
