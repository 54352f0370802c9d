#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

namespace {

std::vector<Graphic*>& Graphics() {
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

}  // namespace Engine
