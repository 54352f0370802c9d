// Engine::Graphic: the base of drawn interface elements (nothing is drawn here). It carries a
// colour and the raycast-target switch that makes the event system see it; subclasses may refuse
// single points with IsRaycastLocationValid (a mask with a hole). Engine::Image is the plain
// element that scenes place.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace Engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  ~Graphic() override;

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas at or above the element, or nullptr.
  Canvas* canvas() const;

  // Whether the element takes a pointer at this screen point, which already lies inside its
  // rectangle. The base answers true.
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera);

  // Every existing graphic in creation order (live or not).
  static const std::vector<Graphic*>& All();

 protected:
  Graphic();
};

class Image final : public Graphic {
 public:
  Image() = default;
};

}  // namespace Engine
