// Engine::Graphic: the base of drawn interface elements (nothing is drawn here). It carries a
// colour and the raycast-target switch that makes the event system see it; subclasses may refuse
// single points with IsRaycastLocationValid (a mask with a hole). Engine::Image shows a sprite
// (a mask or a highlight derives from it); Engine::RawImage shows any texture.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sprite.h"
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
  // The texture the element shows, or nullptr.
  virtual Texture* mainTexture() const { return nullptr; }

  // Every existing graphic in creation order (live or not).
  static const std::vector<Graphic*>& All();

 protected:
  Graphic();
};

class Image : public Graphic {
 public:
  Image() = default;

  std::shared_ptr<Sprite> sprite;

  // How much of a filled image shows, kept within [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Gives the rectangle the sprite's pixel size; nothing without a sprite or a rectangle.
  void SetNativeSize();
  // The sprite's texture (its pixel size).
  Texture* mainTexture() const override { return sprite ? sprite->texture().get() : nullptr; }
  // Every point of the rectangle takes the pointer (nothing is drawn, so there is no alpha to test).
  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) override;

 private:
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
 public:
  RawImage() = default;

  std::shared_ptr<Texture> texture;
  Texture* mainTexture() const override { return texture.get(); }
};

}  // namespace Engine
