// RectExtension: value operations on 2D rectangles for the interface helpers: corners, the box
// form, copies with a new position, size, margin or scale, merging, containment, the
// perimeter and random points inside or on the border. Stateless; draws come from the random
// utilities' source (the engine's generator). Main thread for the random forms.
#pragma once

#include <array>

#include "platform/math/bounds.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

class RectExtension {
 public:
  using Rect = Engine::Rect;
  using Vector2 = Engine::Vector2;

  RectExtension() = delete;

  // (min.x, min.y), (max.x, min.y), (max.x, max.y), (min.x, max.y).
  static std::array<Vector2, 4> GetVertices(const Rect& self);
  // Centre (centre.x, centre.y, 0), size (width, height, 0).
  static Engine::Bounds ToBounds(const Rect& self);

  static Rect NewX(const Rect& self, float x) { return {x, self.y, self.width, self.height}; }
  static Rect NewY(const Rect& self, float y) { return {self.x, y, self.width, self.height}; }
  static Rect NewXY(const Rect& self, float x, float y) { return {x, y, self.width, self.height}; }
  static Rect NewW(const Rect& self, float width) { return {self.x, self.y, width, self.height}; }
  static Rect NewH(const Rect& self, float height) { return {self.x, self.y, self.width, height}; }
  static Rect NewWH(const Rect& self, float width, float height) { return {self.x, self.y, width, height}; }
  // The point becomes the lower-left corner, not the centre.
  static Rect NewCenter(const Rect& self, const Vector2& center) {
    return {center.x, center.y, self.width, self.height};
  }
  static Rect NewSize(const Rect& self, const Vector2& size) { return {self.x, self.y, size.x, size.y}; }

  // From min - minCornerOffset to max + maxCornerOffset: positive offsets grow the rectangle.
  static Rect GetZoomed(const Rect& self, float size);
  static Rect GetZoomed(const Rect& self, const Vector2& cornerOffset);
  static Rect GetZoomed(const Rect& self, const Vector2& minCornerOffset, const Vector2& maxCornerOffset);
  // The size scaled per axis about the centre.
  static Rect GetScaled(const Rect& self, float scale);
  static Rect GetScaled(const Rect& self, float scaleX, float scaleY);
  static Rect GetScaled(const Rect& self, const Vector2& scale);

  static Rect GetMerged(const Rect& self, const Vector2& point);
  static Rect GetMerged(const Rect& self, const Rect& rect);

  // Both target.min and target.max inside source (half-open), so Contains(r, r) is false.
  static bool Contains(const Rect& source, const Rect& target);
  // Exactly one of target.min and target.max inside source.
  static bool Intersects(const Rect& source, const Rect& target);

  static float GetPerimeter(const Rect& self) { return 2 * self.width + 2 * self.height; }
  // x drawn first, then y, each over its closed range.
  static Vector2 RandomPosition(const Rect& self);
  // Uniform along the border: bottom rightwards from the lower-left corner, right downwards and
  // top leftwards from the upper-right corner, left upwards. A zero perimeter raises
  // InvalidOperationError "unexpected result".
  static Vector2 RandomPositionOnEdge(const Rect& self);
};
