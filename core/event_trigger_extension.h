// EventTriggerExtension: finds, binds and unbinds the listeners of an event-trigger component
// by event type, for the interface code that wires handlers at run time. A listener is removed
// by the token BindEvent gave or by the key it was bound with (the script bindings use a script
// function's identity). Main thread; not script-visible.
#pragma once

#include "platform/ui/event_trigger.h"

class EventTriggerExtension {
 public:
  using Trigger = Engine::EventTrigger;
  using Type = Engine::EventTriggerType;
  using Listener = Engine::EventTrigger::TriggerEvent::Listener;
  using Token = Engine::EventTrigger::TriggerEvent::Token;

  EventTriggerExtension() = delete;

  // The first entry of the type, or nullptr.
  static Trigger::Entry* FindEntry(Trigger* self, Type type);
  // Adds the listener to the entry of the type, appending a new entry (with no listeners yet)
  // when there is none.
  static Token BindEvent(Trigger* self, Type type, Listener action, const void* key = nullptr);
  // Removes the listener from the entry of the type; nothing (false) when there is no such
  // entry or listener.
  static bool UnbindEvent(Trigger* self, Type type, Token token);
  static bool UnbindEvent(Trigger* self, Type type, const void* key);
};
