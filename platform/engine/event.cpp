/*
 * Calls the methods that scene files bind to events by name, and turns whatever a listener throws
 * into a log entry, so that Event::Invoke can go on to the next listener.
 */
#include "platform/engine/event.h"

#include "platform/engine/component.h"
#include "platform/engine/component_type.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Engine {

void LogListenerError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(e.what(), "at an event listener");
  } catch (...) {
    Log::Exception("unknown exception", "at an event listener");
  }
}

void InvokeBoundCall(const BoundCall& call) {
  // The cast gives null both for a lost target and for an object that is no component, so either
  // one is skipped without a log entry.
  auto* component = dynamic_cast<Component*>(call.target.Get());
  if (!component || !component->alive()) return;
  const MethodInfo* method = component->type().FindMethod(call.method);
  if (!method) {
    Log::Error("Event: " + component->type().name + " on \"" + component->name() + "\" has no method \"" +
               call.method + "\"");
    return;
  }
  method->invoke(*component);
}

}  // namespace Engine
