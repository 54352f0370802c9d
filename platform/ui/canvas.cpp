/*
 * Keeps a list of the living canvases, finds the canvas an object belongs to, and fits root
 * canvases to the screen or to a camera's view. Lookups walk up the transform parents. Nested
 * canvases are not placed, and take their event camera from the outermost canvas above them.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"
#include "platform/ui/interface_system.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

namespace {

std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

Canvas::Canvas() {
  Canvases().push_back(this);
}

Canvas::~Canvas() {
  std::erase(Canvases(), this);
}

// This is the live list: making or destroying a canvas while walking it invalidates the iterators.
const std::vector<Canvas*>& Canvas::All() {
  return Canvases();
}

Canvas* Canvas::Of(const GameObject* object) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform()->parent();
  return parent == nullptr || Of(parent->gameObject()) == nullptr;
}

// The walk does not stop at the first match, so the last one found, the outermost, wins.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  return root;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera.Get();
    case RenderMode::WorldSpace:
      if (Camera* camera = root->worldCamera.Get()) return camera;
      return Camera::main();
  }
  return nullptr;
}

void Canvas::Place() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rect = RectTransform::Of(gameObject());
  if (!rect) rect = gameObject()->AddComponent<RectTransform>();
  Transform* t = transform();
  // Camera mode with no camera set is laid out like an overlay.
  Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
  // A zero, negative or non-finite factor becomes 1, since the size is divided by it.
  float factor = scaleFactor > 0.0f && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
  float width = static_cast<float>(camera ? camera->pixelWidth() : std::max(1, Application::screenWidth()));
  float height =
      static_cast<float>(camera ? camera->pixelHeight() : std::max(1, Application::screenHeight()));
  // 1920 by 1080 pixels at factor 2 give 960 by 540 units; the overlay's scale of 2 brings them
  // back to the full screen.
  Vector2 size{width / factor, height / factor};
  if (rect->anchorMin() != Vector2::zero) rect->SetAnchorMin(Vector2::zero);
  if (rect->anchorMax() != Vector2::zero) rect->SetAnchorMax(Vector2::zero);
  if (rect->pivot() != Vector2(0.5f, 0.5f)) rect->SetPivot({0.5f, 0.5f});
  if (rect->sizeDelta() != size) rect->SetSizeDelta(size);
  if (!camera) {
    // The pivot is the centre, so this puts the lower left corner at the origin, one world unit to
    // a pixel.
    t->SetPosition({width * 0.5f, height * 0.5f, 0.0f});
    t->SetRotation(Quaternion::identity);
    t->SetLocalScale({factor, factor, factor});
    return;
  }
  const Transform* view = camera->transform();
  float distance = planeDistance;
  float viewHeight = camera->orthographic
                         ? camera->orthographicSize * 2.0f
                         : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Orthographic size 5 shows 10 units; over 1000 pixels at factor 2 the scale is 0.02, and the
  // rectangle's height of 500 times 0.02 fills those 10.
  float scale = viewHeight / height * factor;
  t->SetPosition(view->position() + view->forward() * distance);
  t->SetRotation(view->rotation());
  t->SetLocalScale({scale, scale, scale});
}

// Placing waits for the frame step, so a canvas made in code can get its mode first.
void Canvas::OnEnable() {
  InterfaceSystem::Install();
}

}  // namespace Engine
