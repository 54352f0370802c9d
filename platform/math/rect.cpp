/*
 * Holds the rectangle tests that can accept negative sizes, and the text form. Without
 * allowInverse both tests fall back to the plain inline versions. Otherwise Contains picks its
 * comparisons by the sign of each size, while Overlaps first reorders both rectangles.
 */
#include "platform/math/rect.h"

#include "platform/math/math_text.h"

namespace Engine {

namespace {

// The same area with a non-negative width and height.
Rect OrderMinMax(Rect rect) {
  if (rect.xMin() > rect.xMax()) {
    // SetXMin overwrites x, so the old edge is saved: x 15, width -10 becomes x 5, width 0, then
    // width 10.
    float t = rect.xMin();
    rect.SetXMin(rect.xMax());
    rect.SetXMax(t);
  }
  if (rect.yMin() > rect.yMax()) {
    float t = rect.yMin();
    rect.SetYMin(rect.yMax());
    rect.SetYMax(t);
  }
  return rect;
}

}  // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
  if (!allowInverse) return Contains(point);
  // With a negative width xMin() is the larger edge and still the included one.
  bool xAxis = (width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
               (width >= 0.0f && point.x >= xMin() && point.x < xMax());
  bool yAxis = (height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
               (height >= 0.0f && point.y >= yMin() && point.y < yMax());
  return xAxis && yAxis;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (!allowInverse) return Overlaps(other);
  return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

std::string Rect::ToString() const {
  return ToString(2);
}

std::string Rect::ToString(int decimals) const {
  return "(x:" + MathText::Fixed(x, decimals) + ", y:" + MathText::Fixed(y, decimals) +
         ", width:" + MathText::Fixed(width, decimals) + ", height:" + MathText::Fixed(height, decimals) +
         ")";
}

}  // namespace Engine
