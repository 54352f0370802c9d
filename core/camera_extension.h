// CameraExtension: what a camera sees and where world points fall on it: the world rectangle of
// an orthographic view, the screen rectangle of world bounds, and conversions between world
// points and the points of a canvas measured from its centre. Stateless; main thread.
// Script-visible. A missing camera or canvas raises ArgumentError.
#pragma once

#include "platform/math/bounds.h"
#include "platform/math/rect.h"
#include "platform/math/vector3.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

class CameraExtension {
 public:
  CameraExtension() = delete;

  // (-h*a, -h, 2*h*a, 2*h) for orthographic size h and aspect a, centred on the world origin
  // wherever the camera stands.
  static Engine::Rect GetWorldRect(const Engine::Camera* camera);
  // From the world x and y of viewport (0, 0, 0), sized by the world point of (1, 1, 0) minus it.
  static Engine::Rect GetScreenWorldRect(const Engine::Camera* camera);
  // The smallest screen rectangle holding the screen points of the box's 8 corners.
  static Engine::Rect WorldToScreenRect(const Engine::Camera* camera, const Engine::Bounds& bounds);
  // The viewport point scaled by the canvas's size delta, measured from its centre; z the depth.
  static Engine::Vector3 WorldToCanvasPoint(const Engine::Camera* camera, const Engine::RectTransform* canvas,
                                            const Engine::Vector3& position);
  // The exact inverse of WorldToCanvasPoint.
  static Engine::Vector3 CanvasToWorldPoint(const Engine::Camera* camera, const Engine::RectTransform* canvas,
                                            const Engine::Vector3& position);
};
