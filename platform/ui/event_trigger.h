// Engine::EventTrigger: a component whose entries each pair an event type with an event of
// listeners. It takes every kind the pointer driver sends and invokes the entries of that type
// in entry order. EventTriggerExtension edits the entries (find, bind, unbind).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/event_handlers.h"

namespace Engine {

// The engine's numbering of the event types; the driver sends PointerEnter, PointerExit,
// PointerDown, PointerUp, PointerClick, BeginDrag, Drag and EndDrag.
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

class EventTrigger final : public Component,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IPointerClickHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler {
 public:
  using TriggerEvent = Event<PointerEventData&>;
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  EventTrigger() = default;

  // Shared so that an entry being invoked outlives its removal by a listener.
  std::vector<std::shared_ptr<Entry>> triggers;

  // Invokes every entry of the type, in entry order, over the entries present now.
  void Send(EventTriggerType type, PointerEventData& eventData);

  void OnBeginDrag(PointerEventData& eventData) override { Send(EventTriggerType::BeginDrag, eventData); }
  void OnDrag(PointerEventData& eventData) override { Send(EventTriggerType::Drag, eventData); }
  void OnEndDrag(PointerEventData& eventData) override { Send(EventTriggerType::EndDrag, eventData); }
  void OnPointerClick(PointerEventData& eventData) override {
    Send(EventTriggerType::PointerClick, eventData);
  }
  void OnPointerDown(PointerEventData& eventData) override { Send(EventTriggerType::PointerDown, eventData); }
  void OnPointerUp(PointerEventData& eventData) override { Send(EventTriggerType::PointerUp, eventData); }
  void OnPointerEnter(PointerEventData& eventData) override {
    Send(EventTriggerType::PointerEnter, eventData);
  }
  void OnPointerExit(PointerEventData& eventData) override { Send(EventTriggerType::PointerExit, eventData); }

  // Listeners are code, not data: a copy made by Instantiate gets the entries' types and
  // listeners as they are.
  void CloneFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace Engine
