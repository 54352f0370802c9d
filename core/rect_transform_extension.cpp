/*
 * Measures interface rectangles and moves or resizes one to match another. Screen pixels are the
 * meeting ground for positions: a world point is projected to the screen, then taken back into the
 * target's local space, each side with its own choice of camera. Sizes skip the screen and go
 * through the two world scales instead. The conversions only compute, while the placements apply a
 * conversion's result to self, for positions after converting into the space of self's parent.
 */
#include "core/rect_transform_extension.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/camera_extension.h"
#include "core/rect_extension.h"
#include "core/vector2_extension.h"
#include "platform/engine/errors.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

using Engine::Camera;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Turns a null argument into an error naming the operation and the argument. Callers that need
// only the check drop the returned reference.
const Engine::RectTransform& Need(const Engine::RectTransform* rect, const char* operation,
                                  const char* what) {
  if (rect == nullptr) {
    throw Engine::ArgumentError(std::string("RectTransformExtension.") + operation + ": " + what +
                                " is null");
  }
  return *rect;
}

const Camera& MainCamera(const char* operation) {
  const Camera* camera = Camera::main();
  if (camera == nullptr) {
    throw Engine::ArgumentError(std::string("RectTransformExtension.") + operation +
                                ": there is no main camera");
  }
  return *camera;
}

// The canvas's camera unless it draws straight onto the screen (mode 0).
const Camera* CanvasCamera(const Engine::Canvas* canvas) {
  // No canvas is treated like mode 0: the null camera returned means that world x and y are taken
  // as pixels.
  if (canvas == nullptr || canvas->renderMode == Engine::RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas->worldCamera.Live();
}

// The camera through which a rectangle's world points meet the screen: none when its canvas is
// drawn straight onto the screen (mode 0, or mode 1 without a camera), whose world x and y are
// already pixels, else the main camera.
const Camera* SideCamera(const Engine::RectTransform& rect, const Camera& main) {
  const Engine::Canvas* canvas = Engine::Canvas::Of(rect.gameObject());
  // The root canvas decides, since a nested canvas is drawn the way its root is. A rectangle under
  // no canvas falls through to the main camera.
  const Engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  if (root && root->renderMode != Engine::RenderMode::WorldSpace && root->eventCamera() == nullptr) {
    return nullptr;
  }
  return &main;
}

Vector2 XY(const Vector3& v) {
  return {v.x, v.y};
}

Vector2 ToScreen(const Camera* camera, const Vector3& world) {
  return Engine::RectTransformUtility::WorldToScreenPoint(camera, world);
}

// The screen point in rect's local space; the fallback point (zero) when the ray misses.
Vector2 ToLocal(const Engine::RectTransform& rect, const Vector2& screen, const Camera* camera) {
  Vector2 local;
  // The return value decides, so a miss gives zero whatever the call left in local.
  if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(&rect, screen, camera, local)) {
    local = Vector2::zero;
  }
  return local;
}

// Also raises when self has no parent at all, since there is then no space to place it in.
Engine::RectTransform& ParentRect(Engine::RectTransform& self, const char* operation) {
  Engine::RectTransform* parent = self.parentRect();
  if (parent == nullptr) {
    throw Engine::ArgumentError(std::string("RectTransformExtension.") + operation + ": the parent of " +
                                self.name() + " is not an interface rectangle");
  }
  return *parent;
}

}  // namespace

Vector2 RectTransformExtension::GetWorldSize(const RectTransform* self) {
  auto corners = Need(self, "GetWorldSize", "self").GetWorldCorners();
  // Corners run bottom-left, top-left, top-right, bottom-right, so 0 and 2 are the ends of a
  // diagonal. Turning a 4 by 2 rectangle by 90 degrees makes the diagonal (-2, 4), which the
  // absolute values turn into a size of (2, 4).
  Vector3 d = corners[2] - corners[0];
  return {std::abs(d.x), std::abs(d.y)};
}

Rect RectTransformExtension::GetWorldRect(const RectTransform* self) {
  auto corners = Need(self, "GetWorldRect", "self").GetWorldCorners();
  const Vector3& topLeft = corners[1];
  const Vector3& bottomRight = corners[3];
  // A turned or mirrored rectangle can have its top-left corner to the right of or below its
  // bottom-right one; sorting each axis keeps width and height from going negative.
  return Rect::MinMaxRect(std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                          std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y));
}

Rect RectTransformExtension::GetScreenRect(const RectTransform* self, const Canvas* canvas) {
  auto corners = Need(self, "GetScreenRect", "self").GetWorldCorners();
  const Camera* camera = CanvasCamera(canvas);
  Vector2 a = ToScreen(camera, corners[0]);
  Vector2 b = ToScreen(camera, corners[2]);
  // Rounding comes before the size is taken, so the size is the distance between whole pixels:
  // corners at x = 0.4 and 2.6 become 0 and 3, giving width 3 rather than 2.2.
  a = Vector2(Engine::Mathf::Round(a.x), Engine::Mathf::Round(a.y));
  b = Vector2(Engine::Mathf::Round(b.x), Engine::Mathf::Round(b.y));
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Vector2 RectTransformExtension::ConvertCenterTo(const RectTransform* from, const RectTransform* to,
                                                const Canvas*, const Canvas*) {
  const RectTransform& f = Need(from, "ConvertCenterTo", "from");
  const RectTransform& t = Need(to, "ConvertCenterTo", "to");
  // Fetched before either side is looked at, so a main camera must exist even when both canvases
  // draw straight onto the screen.
  const Camera& camera = MainCamera("ConvertCenterTo");
  Vector2 screen = ToScreen(SideCamera(f, camera), f.transform()->position());
  // The transform's position is the pivot, so the way from pivot to centre is added after the
  // projection, scaled to world size. A 100 by 40 rectangle with pivot (0, 0) has its centre at
  // (50, 20); at scale 2 that adds (100, 40).
  screen = screen + Vector2Extension::Multiple(f.rect().center(), XY(f.transform()->lossyScale()));
  // When the screen point does not convert, ToLocal gives zero and the result is minus to's
  // centre.
  return ToLocal(t, screen, SideCamera(t, camera)) - t.rect().center();
}

void RectTransformExtension::MakeSameCenterAs(RectTransform* self, const RectTransform* source, const Canvas*,
                                              const Canvas*) {
  // The cast only takes off the const that Need added; self came in as a mutable pointer.
  RectTransform& s = const_cast<RectTransform&>(Need(self, "MakeSameCenterAs", "self"));
  // Checked here so that a null source is reported under this operation's name and not under
  // ConvertCenterTo.
  Need(source, "MakeSameCenterAs", "source");
  RectTransform& parent = ParentRect(s, "MakeSameCenterAs");
  Vector2 c = ConvertCenterTo(source, &parent);
  // The anchored position places the pivot, so self's own pivot-to-centre offset is taken off, in
  // the parent's units. With c = (30, 10) and a 100 by 40 self at scale 1 and pivot (0, 0), the
  // result is (-20, -10). Since c counts from the parent's centre, the centres meet when self's
  // anchors sit at that centre.
  s.SetAnchoredPosition(c - Vector2Extension::Multiple(s.rect().center(), XY(s.transform()->localScale())));
}

Vector2 RectTransformExtension::ConvertAnchorTo(const RectTransform* from, const RectTransform* to,
                                                const Canvas*, const Canvas*) {
  const RectTransform& f = Need(from, "ConvertAnchorTo", "from");
  const RectTransform& t = Need(to, "ConvertAnchorTo", "to");
  const Camera& camera = MainCamera("ConvertAnchorTo");
  // No centre offset is added here, which is the one difference from ConvertCenterTo: the pivot
  // itself is converted.
  Vector2 screen = ToScreen(SideCamera(f, camera), f.transform()->position());
  return ToLocal(t, screen, SideCamera(t, camera)) - t.rect().center();
}

void RectTransformExtension::MakeSameAnchorAs(RectTransform* self, const RectTransform* to, const Canvas*,
                                              const Canvas*) {
  RectTransform& s = const_cast<RectTransform&>(Need(self, "MakeSameAnchorAs", "self"));
  Need(to, "MakeSameAnchorAs", "to");
  RectTransform& parent = ParentRect(s, "MakeSameAnchorAs");
  // The anchored position already refers to the pivot, so self's size and scale need no
  // correction. As with the centres, the value counts from the parent's centre and fits anchors
  // placed there.
  s.SetAnchoredPosition(ConvertAnchorTo(to, &parent));
}

Vector2 RectTransformExtension::ConvertSizeTo(const RectTransform* from, const RectTransform* to) {
  const RectTransform& f = Need(from, "ConvertSizeTo", "from");
  const RectTransform& t = Need(to, "ConvertSizeTo", "to");
  // The size goes up to world scale and down again: 100 by 50 at scale 2 is 200 by 100 in the
  // world, and 400 by 200 for a target at scale 0.5.
  Vector2 size = Vector2Extension::Multiple(f.rect().size(), XY(f.transform()->lossyScale()));
  return Vector2Extension::Divide(size, XY(t.transform()->lossyScale()));
}

void RectTransformExtension::MakeSameSizeAs(RectTransform* self, const RectTransform* source) {
  Need(self, "MakeSameSizeAs", "self");
  // The size delta equals the size only while self's anchors coincide; with anchors apart it is
  // added to the span between them.
  self->SetSizeDelta(ConvertSizeTo(source, self));
}

Rect RectTransformExtension::ScreenRectToLocalRectInRectangle(const RectTransform* self, const Rect& rect,
                                                              const Canvas* toCanvas) {
  const RectTransform& s = Need(self, "ScreenRectToLocalRectInRectangle", "self");
  const Camera* camera = CanvasCamera(toCanvas);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Starting from the infinities lets the first corner that converts set both ends, with no
  // special case for it.
  Vector2 min(kInf, kInf);
  Vector2 max(-kInf, -kInf);
  // All four corners are needed because a rectangle turned against the screen can have its local
  // extremes at any of them.
  for (const Vector2& corner : RectExtension::GetVertices(rect)) {
    Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(&s, corner, camera, local))
      continue;
    min = Vector2(std::min(min.x, local.x), std::min(min.y, local.y));
    max = Vector2(std::max(max.x, local.x), std::max(max.y, local.y));
  }
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Rect RectTransformExtension::WorldBoundsToLocalRectInRectangle(const RectTransform* self,
                                                               const Engine::Bounds& bounds,
                                                               const Camera* fromCamera,
                                                               const Canvas* toCanvas) {
  // Comes before the camera lookup, so a null self is reported ahead of a missing main camera.
  Need(self, "WorldBoundsToLocalRectInRectangle", "self");
  // The main camera is looked up only when no camera was passed, so a call with its own camera
  // works without one. This camera takes the box to the screen; the way back into self uses
  // toCanvas's camera.
  const Camera* camera =
      fromCamera != nullptr ? fromCamera : &MainCamera("WorldBoundsToLocalRectInRectangle");
  return ScreenRectToLocalRectInRectangle(self, CameraExtension::WorldToScreenRect(camera, bounds), toCanvas);
}

void RectTransformExtension::SetSize(RectTransform* self, const Vector2& newSize) {
  Need(self, "SetSize", "self");
  // The change in size and the pivot are read before the first write, because setting an offset
  // already alters the rectangle.
  Vector2 delta = newSize - self->rect().size();
  Vector2 pivot = self->pivot();
  // The change is split at the pivot so that the pivot keeps its place. Going from width 100 to
  // 140 with pivot.x 0.25 moves the left edge out by 10 and the right edge by 30. Working on the
  // offsets makes this hold for stretched anchors too.
  self->SetOffsetMin(self->offsetMin() - Vector2(pivot.x * delta.x, pivot.y * delta.y));
  self->SetOffsetMax(self->offsetMax() + Vector2((1 - pivot.x) * delta.x, (1 - pivot.y) * delta.y));
}

bool RectTransformExtension::HitTest(const RectTransform* self, const Vector2& screenPosition) {
  // The test runs against the rounded, upright screen box: a left edge at 10.4 becomes 10, so a
  // point at x = 10.2 can hit.
  return GetScreenRect(self).Contains(screenPosition);
}
