// Orvo::SliderButton: a two-position slide toggle. A click sends the handle along the track at a
// fixed step a frame; on arrival the toggle switches its state and look and raises OnChange once.
// Scripts read and write its settings and add listeners to OnChange.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/sprite.h"
#include "platform/math/color.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Orvo {

class SliderButton : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerClickHandler,
                     public Engine::IDragHandler {
 public:
  enum class handlerState { left = 0, right = 1 };

  Engine::Ref<Engine::Image> BgImg;
  Engine::Ref<Engine::Image> handleImg;
  std::shared_ptr<Engine::Sprite> BgHighlightedSprite;
  std::shared_ptr<Engine::Sprite> handleHighlightedSprite;
  std::shared_ptr<Engine::Sprite> BgPressedSprite;
  std::shared_ptr<Engine::Sprite> handlePressedSprite;
  Engine::Ref<Engine::RectTransform> handleParent;
  Engine::Ref<Engine::RectTransform> handle;
  // Float on purpose: ten steps of 0.1f reach 1 (1.0000001), so a move takes ten frames.
  float moveSpeed = 0.1f;
  float value = 0.0f;
  bool lucency = false;
  Engine::Event<> OnChange;
  float handleParentWidth = 0.0f;
  bool isMove = false;
  handlerState nowState = handlerState::left;
  Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

  // 0: left look and state, 1: right; value becomes v. No move, no OnChange.
  void changeState(int v);

  void Start() override;
  void Update() override;
  void OnPointerClick(Engine::PointerEventData& eventData) override;
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  // Takes drags so they do not reach the parents; does nothing with them.
  void OnDrag(Engine::PointerEventData& eventData) override {}
  void CloneFrom(const Engine::Component& source, const Engine::CloneMap& map) override;

 private:
  void SetAlpha(float track, float knob);
};

}  // namespace Orvo

void RegisterSliderButton(Engine::ComponentRegistry& registry);
