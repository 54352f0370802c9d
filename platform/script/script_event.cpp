/*
 * Binds a component's argument-less event to script calls. Get resolves the stored handle afresh
 * instead of keeping a reference, and FunctionKey gives AddListener and RemoveListener the same
 * key for the same script function.
 */
#include "platform/script/script_event.h"

#include "platform/engine/errors.h"

namespace Engine {

namespace {

// The key is the function object's heap address, so two closures with identical source text have
// different keys. Without a script context the key is nullptr.
const void* FunctionKey(const Delegate<void()>& fn) {
  const ScriptValue& value = fn.Function();
  duk_context* ctx = value.Context();
  if (!ctx) return nullptr;
  value.Push(ctx);
  const void* key = duk_get_heapptr(ctx, -1);
  duk_pop(ctx);
  return key;
}

}  // namespace

Event<>& ScriptEvent::Get() const {
  Component* c = owner.Get();
  if (!c || !c->alive() || !get) throw InvalidOperationError("the owner of this event was destroyed");
  return get(*c);
}

void RegisterScriptEvent(ScriptRegistry& r) {
  r.Class<ScriptEvent>("Engine.Event")
      .Method(
          "AddListener",
          [](ScriptEvent* e, Delegate<void()> call) {
            if (!call) throw ArgumentError("AddListener: call is not a function");
            Event<>& event = e->Get();
            auto token = event.AddListener([call] { call(); }, FunctionKey(call));
            // The listener goes with the engine of the script that added it.
            ScriptEvent where = *e;
            // Looks the owner up again rather than calling Get, which would throw once the
            // component is gone. The function pointer needs no test, because e->Get() above
            // already threw if it was null.
            OwnByCaller(call.Function().Lifetime(), [where, token] {
              if (Component* c = where.owner.Get()) where.get(*c).RemoveListener(token);
            });
          },
          ScriptNames{"call"})
      .Method(
          "RemoveListener",
          [](ScriptEvent* e, Delegate<void()> call) {
            // An empty delegate is ignored before Get runs, so it raises nothing even when the
            // owner is gone.
            if (call) e->Get().RemoveListenerByKey(FunctionKey(call));
          },
          ScriptNames{"call"})
      .Method("RemoveAllListeners", [](ScriptEvent* e) { e->Get().RemoveAllListeners(); })
      .Method("Invoke", [](ScriptEvent* e) { e->Get().Invoke(); })
      .Property("listenerCount", [](ScriptEvent* e) { return e->Get().listenerCount(); });
}

}  // namespace Engine
