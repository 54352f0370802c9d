/*
 * Runs the toggle from clicks and frames. OnPointerClick only starts a move; Update then steps
 * value away from the side in nowState, and on arrival changeState turns the state and sprites
 * before OnChange is raised. The handle's position is worked out from value in each Update, over
 * the travel that Start measured once.
 */
#include "presentation/slider_button.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/event_field.h"

namespace Orvo {

void SliderButton::changeState(int v) {
  bool right = v == 1;
  // Other numbers only set value and leave the state and the sprites as they were.
  if (v == 0 || right) {
    if (Engine::Image* bg = BgImg.Get()) bg->sprite = right ? BgPressedSprite : BgHighlightedSprite;
    if (Engine::Image* knob = handleImg.Get())
      knob->sprite = right ? handlePressedSprite : handleHighlightedSprite;
    nowState = right ? handlerState::right : handlerState::left;
  }
  value = static_cast<float>(v);
}

void SliderButton::Start() {
  isMove = false;
  if (Engine::RectTransform* track = handleParent.Get()) {
    // The travel is the track's width added to itself.
    handleParentWidth = track->sizeDelta().x + track->sizeDelta().x;
  }
}

void SliderButton::Update() {
  if (isMove) {
    value += nowState == handlerState::left ? moveSpeed : -moveSpeed;
    if (value <= 0.0f) {
      // Cleared before OnChange, so a listener that clicks the toggle again can start a new move.
      isMove = false;
      value = 0.0f;
      changeState(0);
      OnChange.Invoke();
    } else if (value >= 1.0f) {
      isMove = false;
      value = 1.0f;
      changeState(1);
      OnChange.Invoke();
    }
  }
  // Runs when idle too, so a value set by changeState or a script shows at the next Update. With a
  // travel of 120, value 0.5 puts the handle at 60.
  if (Engine::RectTransform* knob = handle.Get())
    knob->SetAnchoredPosition({handleParentWidth * value, 0.0f});
}

void SliderButton::OnPointerClick(Engine::PointerEventData&) {
  if (isMove) return;
  isMove = true;
}

void SliderButton::SetAlpha(float track, float knob) {
  // Red, green and blue come from color; the alpha stored in it is not used.
  if (Engine::Image* bg = BgImg.Get()) bg->color = Engine::Color{color.r, color.g, color.b, track};
  if (Engine::Image* h = handleImg.Get()) h->color = Engine::Color{color.r, color.g, color.b, knob};
}

void SliderButton::OnPointerDown(Engine::PointerEventData&) {
  if (lucency) SetAlpha(0.9f, 0.95f);
}

void SliderButton::OnPointerUp(Engine::PointerEventData&) {
  if (lucency) SetAlpha(1.0f, 1.0f);
}

void SliderButton::CloneFrom(const Engine::Component& source, const Engine::CloneMap& map) {
  Component::CloneFrom(source, map);
  // Taken after the base clone step and before the assignment, which would replace this object's
  // bound calls with those of the source.
  auto bound = OnChange.boundCalls();
  OnChange = static_cast<const SliderButton&>(source).OnChange;
  OnChange.SetBoundCalls(std::move(bound));
}

}  // namespace Orvo

void RegisterSliderButton(Engine::ComponentRegistry& registry) {
  using S = Orvo::SliderButton;
  registry.Register<S>("Orvo.SliderButton")
      .Field("BgImg", &S::BgImg)
      .Field("handleImg", &S::handleImg)
      .Field("BgHighlightedSprite", &S::BgHighlightedSprite)
      .Field("handleHighlightedSprite", &S::handleHighlightedSprite)
      .Field("BgPressedSprite", &S::BgPressedSprite)
      .Field("handlePressedSprite", &S::handlePressedSprite)
      .Field("handleParent", &S::handleParent)
      .Field("handle", &S::handle)
      .Field("moveSpeed", &S::moveSpeed)
      .Field("value", &S::value)
      .Field("lucency", &S::lucency)
      .Field("color", &S::color)
      .Field("OnChange", &S::OnChange);
}
