/*
 * Keeps a process-wide list of graphics, filled and emptied by their constructor and destructor,
 * and implements the element lookups and the image's fill and sizing rules.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

namespace {

std::vector<Graphic*>& Graphics() {
  // Built on first use, so a graphic constructed during static initialisation still finds the list
  // ready.
  static std::vector<Graphic*> graphics;
  return graphics;
}

}  // namespace

Graphic::Graphic() {
  Graphics().push_back(this);
}

Graphic::~Graphic() {
  std::erase(Graphics(), this);
}

const std::vector<Graphic*>& Graphic::All() {
  return Graphics();
}

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
  return Canvas::Of(gameObject());
}

bool Graphic::IsRaycastLocationValid(const Vector2& /*screenPoint*/, const Camera* /*eventCamera*/) {
  return true;
}

void Image::SetFillAmount(float amount) {
  // NaN is handled first because std::clamp compares with <, which is false for NaN, and would
  // hand it back unchanged.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  RectTransform* rect = rectTransform();
  if (!sprite || !rect) return;
  const Texture* texture = sprite->texture().get();
  rect->SetSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) {
  return Graphic::IsRaycastLocationValid(screenPoint, eventCamera);
}

}  // namespace Engine
