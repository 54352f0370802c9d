// EventSystemExtension: what lies under the pointer. The tap dispatcher asks whether the pointer
// is over the interface before it treats a touch as a world tap, and the camera controller
// forwards its clicks to interface elements placed in the world. Main thread; not
// script-visible. Without an event system nothing is under the pointer.
#pragma once

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_event_data.h"

class EventSystemExtension {
 public:
  EventSystemExtension() = delete;

  // True when an element under the pointer position is on layer "UI" or "WorldUI" (both looked
  // up by name).
  static bool IsPointerOverUIObject(Engine::EventSystem* eventSystem);
  // True when the object is among the elements under the pointer.
  static bool IsPointerOverUIObject(Engine::EventSystem* eventSystem, const Engine::GameObject* uiObject);

  // Runs the handler of kind T with the event data on every element under the event's position
  // that is on layer "WorldUI", in hit order (on the element itself, not its ancestors).
  template <class T, class Call>
  static void PassEvent(Engine::PointerEventData& data, Call function) {
    Engine::EventSystem* eventSystem = Engine::EventSystem::current();
    if (eventSystem == nullptr) return;
    // A handler may ray-cast again (or pass events on), so each pass keeps its own hits.
    std::vector<Engine::RaycastResult> hits;
    eventSystem->RaycastAll(data, hits);
    const int worldUI = Engine::LayerMask::NameToLayer("WorldUI");
    for (const Engine::RaycastResult& hit : hits) {
      Engine::GameObject* target = hit.gameObject.Get();
      if (target == nullptr || target->layer() != worldUI) continue;
      Engine::ExecuteEvents::Execute<T>(target, data, function);
    }
  }
};
