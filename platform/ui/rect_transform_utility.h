// Engine::RectTransformUtility: conversions between screen points (pixels from the lower-left
// corner), the world and interface rectangles. A null camera means the screen itself (a mode-0
// canvas): the screen point is the world x and y.
#pragma once

#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // Through the camera, or with none the world x and y.
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
  // The camera's ray through the point, or with none the line along +z through (x, y).
  static Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
  // Where the screen point's ray meets the rectangle's plane, in world space. False (and
  // worldPoint zero) when the ray runs parallel to the plane or, through a camera, meets it
  // behind the camera.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  // The same point in the rectangle's local x and y (relative to its pivot); zero on failure.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  // True when the point's local position lies in the rectangle: left and bottom edges inside,
  // right and top edges outside. A rectangle scaled to zero on x or y contains no point.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                           const Camera* camera = nullptr);
};

}  // namespace Engine
