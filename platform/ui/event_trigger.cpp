/*
 * Sends a pointer event to the entries whose type matches, and gives a cloned component entry
 * objects of its own.
 */
#include "platform/ui/event_trigger.h"

namespace Engine {

void EventTrigger::Send(EventTriggerType type, PointerEventData& eventData) {
  if (triggers.empty()) return;
  // A listener may add or remove entries, which would invalidate iteration over triggers itself.
  std::vector<std::shared_ptr<Entry>> snapshot(triggers);
  for (const auto& entry : snapshot) {
    if (entry && entry->eventID == type) entry->callback.Invoke(eventData);
  }
}

void EventTrigger::CloneFrom(const Component& source, const CloneMap& map) {
  Component::CloneFrom(source, map);
  triggers.clear();
  for (const auto& entry : static_cast<const EventTrigger&>(source).triggers) {
    if (entry) triggers.push_back(std::make_shared<Entry>(*entry));
  }
}

}  // namespace Engine
