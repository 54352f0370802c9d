// Engine::Button: a selectable interface element that raises onClick when clicked. It follows a
// press from down to up and answers the pressed test: pressed while the pointer that went down
// on it has not come up, as long as the button is active, enabled and interactable. A derived
// button (a long-press button) overrides the first-frame step and the pointer handlers and
// calls these first.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/ui/event_handlers.h"

namespace Engine {

class Graphic;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
 public:
  Button() = default;

  // Off: clicks raise nothing and the button is never pressed.
  bool interactable = true;
  // The graphic that shows the button's state; the first frame takes the object's own when unset.
  Ref<Graphic> targetGraphic;
  Event<> onClick;

  // Active, enabled and interactable.
  bool IsInteractable() const;
  bool IsPressed() const;
  bool isPointerInside() const { return pointerInside_; }

  void Start() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

  // Listeners are code, not data: a copy made by Instantiate keeps them.
  void CloneFrom(const Component& source, const CloneMap& map) override;

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace Engine
