#include "platform/ui/button.h"

#include "platform/ui/graphic.h"

namespace Engine {

bool Button::IsInteractable() const {
  return interactable && alive() && isActiveAndEnabled();
}

bool Button::IsPressed() const {
  return IsInteractable() && pointerDown_;
}

void Button::Start() {
  if (!targetGraphic.Get()) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
  // A press does not survive the button being switched off.
  pointerDown_ = false;
  pointerInside_ = false;
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = true;
}

void Button::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
}

void Button::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
}

void Button::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::CloneFrom(const Component& source, const CloneMap& map) {
  Component::CloneFrom(source, map);
  // The field copy pointed the scene-bound listeners at the copy; code listeners come along.
  auto bound = onClick.boundCalls();
  onClick = static_cast<const Button&>(source).onClick;
  onClick.SetBoundCalls(std::move(bound));
}

}  // namespace Engine
