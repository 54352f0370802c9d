// Engine.Event for scripts: an argument-less Engine::Event of a component, reached through the
// component's handle so that a destroyed owner gives a clear error instead of freed memory. A
// script function is its own key: the function that was added removes itself, and listeners a
// script added are withdrawn when its engine is disposed.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/script/script_registry.h"

namespace Engine {

struct ScriptEvent {
  Ref<Component> owner;
  Event<>& (*get)(Component&) = nullptr;
  // Raises InvalidOperationError when the owner is gone.
  Event<>& Get() const;
};

// The event member of a component as scripts hold it.
template <class C, Event<> C::*Member>
std::shared_ptr<ScriptEvent> ScriptEventOf(C* component) {
  return std::make_shared<ScriptEvent>(ScriptEvent{
      Ref<Component>(component), [](Component& c) -> Event<>& { return static_cast<C&>(c).*Member; }});
}

// Registers "Engine.Event": AddListener, RemoveListener, RemoveAllListeners, Invoke, listenerCount.
void RegisterScriptEvent(ScriptRegistry& registry);

}  // namespace Engine
