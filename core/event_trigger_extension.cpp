/*
 * Keeps listeners grouped by event type: lookup walks the trigger's list, binding appends an entry
 * when the lookup fails, and unbinding removes a listener but leaves its entry.
 */
#include "core/event_trigger_extension.h"

#include <memory>
#include <utility>

#include "platform/engine/errors.h"

using Engine::EventTrigger;

EventTrigger::Entry* EventTriggerExtension::FindEntry(Trigger* self, Type type) {
  // Binding and unbinding look up first, so a null trigger throws from them too.
  if (self == nullptr) throw Engine::ArgumentError("EventTriggerExtension.FindEntry: the trigger is null");
  for (const auto& entry : self->triggers) {
    // Null slots in the list are skipped.
    if (entry && entry->eventID == type) return entry.get();
  }
  return nullptr;
}

EventTriggerExtension::Token EventTriggerExtension::BindEvent(Trigger* self, Type type, Listener action,
                                                              const void* key) {
  Trigger::Entry* entry = FindEntry(self, type);
  if (entry == nullptr) {
    auto added = std::make_shared<Trigger::Entry>();
    added->eventID = type;
    // Taken before the move below empties the shared pointer; the entry itself stays put on the
    // heap.
    entry = added.get();
    self->triggers.push_back(std::move(added));
  }
  return entry->callback.AddListener(std::move(action), key);
}

bool EventTriggerExtension::UnbindEvent(Trigger* self, Type type, Token token) {
  Trigger::Entry* entry = FindEntry(self, type);
  return entry != nullptr && entry->callback.RemoveListener(token);
}

bool EventTriggerExtension::UnbindEvent(Trigger* self, Type type, const void* key) {
  Trigger::Entry* entry = FindEntry(self, type);
  return entry != nullptr && entry->callback.RemoveListenerByKey(key);
}
