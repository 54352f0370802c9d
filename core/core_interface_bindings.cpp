/*
 * Publishes three native types to scripts through the registry: a pointer event record with its
 * fields and an empty constructor, and two classes made of static helpers for rectangles and
 * cameras. The record is bound by member pointers, while each helper is bound through a small
 * lambda that passes its arguments on in the same order and does no work of its own. A script call
 * therefore goes from the registry to the lambda and straight into the native extension class.
 * Nothing is kept here between calls; the registry passed in receives all the registrations.
 */
#include "core/core_interface_bindings.h"

#include <vector>

#include "core/camera_extension.h"
#include "core/rect_transform_extension.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/script/script_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

using Engine::Bounds;
using Engine::Camera;
using Engine::Canvas;
using Engine::Defaults;
using Engine::Rect;
using Engine::RectTransform;
using Engine::ScriptNames;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Typed as Canvas* because a bare nullptr has the type std::nullptr_t; this way the default
// carries the pointer type of the parameter it stands in for.
constexpr Canvas* kNoCanvas = nullptr;

void RegisterPointerEventData(Engine::ScriptRegistry& r) {
  // Copied to and from scripts; the camera controller's entry points take one and do not read it.
  r.Record<Engine::PointerEventData>("Engine.PointerEventData")
      .Field("pointerId", &Engine::PointerEventData::pointerId)
      .Field("position", &Engine::PointerEventData::position)
      .Field("delta", &Engine::PointerEventData::delta)
      .Field("pressPosition", &Engine::PointerEventData::pressPosition)
      .Field("clickCount", &Engine::PointerEventData::clickCount)
      .Field("dragging", &Engine::PointerEventData::dragging)
      .Constructor<>();
}

// Each entry gives the script name, the call, the argument names and, where arguments may be left
// out, their defaults. Names must stay in the order of the lambda's parameters. Defaults belong to
// the last names: GetScreenRect has two names and one default, so canvas may be omitted but self
// may not.
void RegisterRectTransformExtension(Engine::ScriptRegistry& r) {
  using X = RectTransformExtension;
  // The native class holds static functions only as far as scripts are concerned: what is an
  // extension method in spirit is called with the rectangle as an ordinary first argument.
  r.Class<X>("RectTransformExtension")
      .StaticMethod(
          "GetWorldSize", [](RectTransform* self) { return X::GetWorldSize(self); }, ScriptNames{"self"})
      .StaticMethod(
          "GetWorldRect", [](RectTransform* self) { return X::GetWorldRect(self); }, ScriptNames{"self"})
      .StaticMethod(
          "GetScreenRect", [](RectTransform* self, Canvas* canvas) { return X::GetScreenRect(self, canvas); },
          ScriptNames{"self", "canvas"}, Defaults(kNoCanvas))
      .StaticMethod(
          "ConvertCenterTo",
          [](RectTransform* from, RectTransform* to, Canvas* fromCanvas, Canvas* toCanvas) {
            return X::ConvertCenterTo(from, to, fromCanvas, toCanvas);
          },
          ScriptNames{"from", "to", "fromCanvas", "toCanvas"}, Defaults(kNoCanvas, kNoCanvas))
      .StaticMethod(
          "MakeSameCenterAs",
          [](RectTransform* self, RectTransform* source, Canvas* fromCanvas, Canvas* toCanvas) {
            // No return here, unlike ConvertCenterTo above: the script gets no value back. The
            // second argument is the source, so swapping the two rectangles would still compile
            // but reverse their roles.
            X::MakeSameCenterAs(self, source, fromCanvas, toCanvas);
          },
          ScriptNames{"self", "source", "fromCanvas", "toCanvas"}, Defaults(kNoCanvas, kNoCanvas))
      .StaticMethod(
          "ConvertAnchorTo",
          [](RectTransform* from, RectTransform* to, Canvas* fromCanvas, Canvas* toCanvas) {
            return X::ConvertAnchorTo(from, to, fromCanvas, toCanvas);
          },
          ScriptNames{"from", "to", "fromCanvas", "toCanvas"}, Defaults(kNoCanvas, kNoCanvas))
      .StaticMethod(
          "MakeSameAnchorAs",
          [](RectTransform* self, RectTransform* to, Canvas* fromCanvas, Canvas* toCanvas) {
            // Both rectangles have the same type, as do both canvases, so the compiler can't catch
            // a changed order; names, lambda parameters and this call have to be kept in step by
            // hand.
            X::MakeSameAnchorAs(self, to, fromCanvas, toCanvas);
          },
          ScriptNames{"self", "to", "fromCanvas", "toCanvas"}, Defaults(kNoCanvas, kNoCanvas))
      .StaticMethod(
          "ConvertSizeTo", [](RectTransform* from, RectTransform* to) { return X::ConvertSizeTo(from, to); },
          ScriptNames{"from", "to"})
      .StaticMethod(
          "MakeSameSizeAs",
          [](RectTransform* self, RectTransform* source) { X::MakeSameSizeAs(self, source); },
          ScriptNames{"self", "source"})
      .StaticMethod(
          "ScreenRectToLocalRectInRectangle",
          [](RectTransform* self, Rect rect, Canvas* toCanvas) {
            return X::ScreenRectToLocalRectInRectangle(self, rect, toCanvas);
          },
          ScriptNames{"self", "rect", "toCanvas"}, Defaults(kNoCanvas))
      .StaticMethod(
          "WorldBoundsToLocalRectInRectangle",
          [](RectTransform* self, Bounds bounds, Camera* fromCamera, Canvas* toCanvas) {
            // The two optional arguments have different pointer types, so the defaults must follow
            // the parameter order: a null Camera* for fromCamera, then a null Canvas* for
            // toCanvas.
            return X::WorldBoundsToLocalRectInRectangle(self, bounds, fromCamera, toCanvas);
          },
          ScriptNames{"self", "bounds", "fromCamera", "toCanvas"},
          Defaults(static_cast<Camera*>(nullptr), kNoCanvas))
      .StaticMethod(
          "SetSize", [](RectTransform* self, Vector2 newSize) { X::SetSize(self, newSize); },
          ScriptNames{"self", "newSize"})
      .StaticMethod(
          "HitTest",
          [](RectTransform* self, Vector2 screenPosition) { return X::HitTest(self, screenPosition); },
          ScriptNames{"self", "screenPosition"});
}

// No defaults in this class: every argument has to be given by the script.
void RegisterCameraExtension(Engine::ScriptRegistry& r) {
  using X = CameraExtension;
  r.Class<X>("CameraExtension")
      .StaticMethod(
          "GetWorldRect", [](Camera* camera) { return X::GetWorldRect(camera); }, ScriptNames{"camera"})
      .StaticMethod(
          "GetScreenWorldRect", [](Camera* camera) { return X::GetScreenWorldRect(camera); },
          ScriptNames{"camera"})
      .StaticMethod(
          "WorldToScreenRect",
          [](Camera* camera, Bounds bounds) { return X::WorldToScreenRect(camera, bounds); },
          ScriptNames{"camera", "bounds"})
      .StaticMethod(
          "WorldToCanvasPoint",
          [](Camera* camera, RectTransform* canvas, Vector3 position) {
            // The canvas is passed as its RectTransform here, not as the Canvas component that the
            // rectangle helpers take.
            return X::WorldToCanvasPoint(camera, canvas, position);
          },
          ScriptNames{"camera", "canvas", "position"})
      .StaticMethod(
          "CanvasToWorldPoint",
          [](Camera* camera, RectTransform* canvas, Vector3 position) {
            return X::CanvasToWorldPoint(camera, canvas, position);
          },
          ScriptNames{"camera", "canvas", "position"});
}

}  // namespace

void RegisterCoreInterfaceBindings(Engine::ScriptRegistry& registry) {
  // Bound as a record, not as a class like the two that follow, so it has instance fields and a
  // constructor where they have static methods.
  RegisterPointerEventData(registry);
  RegisterRectTransformExtension(registry);
  RegisterCameraExtension(registry);
}
