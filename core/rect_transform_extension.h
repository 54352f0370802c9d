// RectTransformExtension: sizes and rectangles of an interface rectangle in world and screen
// space, conversion of one rectangle's centre, pivot and size into another's space, placement
// of one rectangle on another, resizing about the pivot and a screen hit test. The guide
// overlay places its highlights with these; scripts reach all of them. Stateless; main thread.
//
// The centre and pivot conversions and the placements project through the main camera: their
// canvas arguments are accepted and change nothing. A rectangle of a canvas drawn straight onto
// the screen (mode 0, or mode 1 without a camera) is already in pixels; its side of a
// conversion skips the camera, so the placements hold whatever way the main camera looks. A null rectangle, a
// missing main camera where one is needed, or a placement whose parent is not an interface rectangle raise
// ArgumentError.
#pragma once

#include "platform/math/bounds.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace Engine

class RectTransformExtension {
 public:
  using RectTransform = Engine::RectTransform;
  using Canvas = Engine::Canvas;
  using Vector2 = Engine::Vector2;
  using Rect = Engine::Rect;

  RectTransformExtension() = delete;

  // |x| and |y| of (top-right corner - bottom-left corner).
  static Vector2 GetWorldSize(const RectTransform* self);
  // Spanned by the x and y of the top-left and bottom-right world corners.
  static Rect GetWorldRect(const RectTransform* self);
  // The bottom-left and top-right corners on the screen (through the canvas's camera unless
  // it draws in mode 0), each coordinate rounded half to even.
  static Rect GetScreenRect(const RectTransform* self, const Canvas* canvas = nullptr);
  // from's rectangle centre in to's local space, relative to to's centre.
  static Vector2 ConvertCenterTo(const RectTransform* from, const RectTransform* to,
                                 const Canvas* fromCanvas = nullptr, const Canvas* toCanvas = nullptr);
  static void MakeSameCenterAs(RectTransform* self, const RectTransform* source,
                               const Canvas* fromCanvas = nullptr, const Canvas* toCanvas = nullptr);
  // from's pivot in to's local space, relative to to's centre.
  static Vector2 ConvertAnchorTo(const RectTransform* from, const RectTransform* to,
                                 const Canvas* fromCanvas = nullptr, const Canvas* toCanvas = nullptr);
  static void MakeSameAnchorAs(RectTransform* self, const RectTransform* to,
                               const Canvas* fromCanvas = nullptr, const Canvas* toCanvas = nullptr);
  // from's size in to's scale.
  static Vector2 ConvertSizeTo(const RectTransform* from, const RectTransform* to);
  static void MakeSameSizeAs(RectTransform* self, const RectTransform* source);
  // The screen rectangle's corners in self's local space; corners that do not convert are
  // skipped, so none converting gives x and y +infinity and width and height -infinity.
  static Rect ScreenRectToLocalRectInRectangle(const RectTransform* self, const Rect& rect,
                                               const Canvas* toCanvas = nullptr);
  // Through fromCamera, or the main camera when none is given.
  static Rect WorldBoundsToLocalRectInRectangle(const RectTransform* self, const Engine::Bounds& bounds,
                                                const Engine::Camera* fromCamera = nullptr,
                                                const Canvas* toCanvas = nullptr);
  // Grows or shrinks the rectangle about its pivot.
  static void SetSize(RectTransform* self, const Vector2& newSize);
  // Inside GetScreenRect without a canvas (fits render-mode-0 canvases); the left and bottom
  // edges count, the right and top do not.
  static bool HitTest(const RectTransform* self, const Vector2& screenPosition);
};
