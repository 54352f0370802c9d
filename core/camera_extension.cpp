/*
 * Converts between what a camera shows and world, screen or canvas coordinates. Every function
 * first turns its pointers into references through the checking helpers, then does its arithmetic
 * on the camera's own viewport and screen conversions. The two canvas functions mirror each other
 * and must change together.
 */
#include "core/camera_extension.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/bounds_extension.h"
#include "platform/engine/errors.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

using Engine::Camera;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The operation name goes into the error text, so the script author sees which call had no camera.
const Camera& Need(const Camera* camera, const char* operation) {
  if (camera == nullptr)
    throw Engine::ArgumentError(std::string("CameraExtension.") + operation + ": camera is null");
  return *camera;
}

const Engine::RectTransform& NeedCanvas(const Engine::RectTransform* canvas, const char* operation) {
  if (canvas == nullptr)
    throw Engine::ArgumentError(std::string("CameraExtension.") + operation + ": canvas is null");
  return *canvas;
}

}  // namespace

Rect CameraExtension::GetWorldRect(const Camera* camera) {
  const Camera& c = Need(camera, "GetWorldRect");
  // The orthographic size is half the view's height: size 5 with aspect 2 gives (-10, -5, 20, 10).
  float h = c.orthographicSize;
  float a = c.aspect();
  return {-h * a, -h, 2 * h * a, 2 * h};
}

Rect CameraExtension::GetScreenWorldRect(const Camera* camera) {
  const Camera& c = Need(camera, "GetScreenWorldRect");
  Vector3 origin = c.ViewportToWorldPoint({0, 0, 0});
  Vector3 size = c.ViewportToWorldPoint({1, 1, 0}) - origin;
  return {origin.x, origin.y, size.x, size.y};
}

Rect CameraExtension::WorldToScreenRect(const Camera* camera, const Engine::Bounds& bounds) {
  const Camera& c = Need(camera, "WorldToScreenRect");
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Starting from inverted infinities lets the first corner set both limits.
  Vector2 min(kInf, kInf);
  Vector2 max(-kInf, -kInf);
  // All eight corners are projected because a turned camera can make any of them the outermost.
  for (const Vector3& corner : BoundsExtension::GetVertices(bounds)) {
    Vector3 p = c.WorldToScreenPoint(corner);
    min = Vector2(std::min(min.x, p.x), std::min(min.y, p.y));
    max = Vector2(std::max(max.x, p.x), std::max(max.y, p.y));
  }
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Vector3 CameraExtension::WorldToCanvasPoint(const Camera* camera, const Engine::RectTransform* canvas,
                                            const Vector3& position) {
  const Camera& c = Need(camera, "WorldToCanvasPoint");
  Vector2 s = NeedCanvas(canvas, "WorldToCanvasPoint").sizeDelta();
  Vector3 v = c.WorldToViewportPoint(position);
  // Viewport 0.75 on a canvas 800 wide gives 600 - 400 = 200; the middle, 0.5, gives 0.
  return {v.x * s.x - s.x / 2, v.y * s.y - s.y / 2, v.z};
}

Vector3 CameraExtension::CanvasToWorldPoint(const Camera* camera, const Engine::RectTransform* canvas,
                                            const Vector3& position) {
  const Camera& c = Need(camera, "CanvasToWorldPoint");
  Vector2 s = NeedCanvas(canvas, "CanvasToWorldPoint").sizeDelta();
  // Undoes the scaling: 200 / 800 + 0.5 = 0.75. Both sides of the size delta must be non-zero.
  return c.ViewportToWorldPoint({position.x / s.x + 0.5f, position.y / s.y + 0.5f, position.z});
}
