/*
 * Keeps script values alive for C++ by pairing each with a slot in its engine core, shared by
 * every copy of the handle. FromStack captures a value, the Push methods put it back on a Duktape
 * stack, and the queries push, test and pop. The core is held weakly, so a handle may outlive its
 * engine and then reads as invalid.
 */
#include "platform/script/script_traits.h"

namespace Engine {

struct ScriptValue::Holder {
  std::weak_ptr<ScriptDetail::Core> core;
  ScriptDetail::Core* raw = nullptr;  // valid while core has not expired
  int slot = -1;
  void* heapptr = nullptr;  // objects and strings: pushed directly
  // Runs when the last handle copy goes; if the core has already gone, there is no slot left to
  // give back.
  ~Holder() {
    if (auto c = core.lock()) c->Unref(slot);
  }
};

ScriptValue ScriptValue::FromStack(duk_context* ctx, duk_idx_t idx) {
  ScriptDetail::Core* core = ScriptDetail::CoreOf(ctx);
  ScriptValue v;
  v.holder_ = std::make_shared<Holder>();
  v.holder_->core = core->self;
  v.holder_->raw = core;
  v.holder_->slot = core->Ref(idx);
  // Null for values without a heap object, such as numbers and booleans, which are then pushed
  // through the slot. idx is read again after Ref, so Ref must leave the stack balanced for a
  // negative idx.
  v.holder_->heapptr = duk_get_heapptr(ctx, idx);
  return v;
}

ScriptDetail::Core* ScriptValue::Live(const char* what) const {
  if (!holder_) {
    // what completes the sentence: "called" logs "an empty script value was called".
    Log::Warning(std::string("an empty script value was ") + what);
    return nullptr;
  }
  ScriptDetail::Core* core = holder_->core.expired() ? nullptr : holder_->raw;
  if (!core || core->ctx == nullptr || core->destroying) {
    Log::Warning(std::string("a script value was ") + what + " after its script engine was disposed");
    return nullptr;
  }
  return core;
}

std::weak_ptr<ScriptDetail::Core> ScriptValue::Owner() const {
  if (!holder_) return {};
  return holder_->core;
}

bool OwnByCaller(std::weak_ptr<const void> watch, std::function<void()> withdraw) {
  ScriptDetail::Core* core = ScriptDetail::CallingCore();
  // On false nothing has been registered, so withdraw will not be run from here.
  if (core == nullptr || core->ctx == nullptr || core->destroying) return false;
  core->Own(std::move(watch), std::move(withdraw));
  return true;
}

bool ScriptValue::IsValid() const {
  if (!holder_) return false;
  auto core = holder_->core.lock();
  return core && core->ctx != nullptr && !core->destroying;
}

duk_context* ScriptValue::Context() const {
  if (!holder_) return nullptr;
  auto core = holder_->core.lock();
  return core ? core->ctx : nullptr;
}

void ScriptValue::Push(duk_context* ctx) const {
  if (!IsValid() || Context() != ctx) {
    // Exactly one value is pushed on either path, so callers can pop one without checking.
    duk_push_undefined(ctx);
    return;
  }
  if (holder_->heapptr != nullptr) {
    duk_push_heapptr(ctx, holder_->heapptr);
  } else {
    ScriptDetail::CoreOf(ctx)->PushRef(holder_->slot);
  }
}

void ScriptValue::PushRaw(ScriptDetail::Core& core) const {
  // No checks here: the holder must be non-empty and core must be the live one that owns the slot.
  if (holder_->heapptr != nullptr) {
    duk_push_heapptr(core.ctx, holder_->heapptr);
  } else {
    core.PushRef(holder_->slot);
  }
}

bool ScriptValue::IsFunction() const {
  duk_context* ctx = Context();
  if (ctx == nullptr || !IsValid()) return false;
  Push(ctx);
  bool f = duk_is_function(ctx, -1);
  duk_pop(ctx);
  return f;
}

bool ScriptValue::IsUndefined() const {
  duk_context* ctx = Context();
  // An empty handle or one whose engine is gone counts as undefined.
  if (ctx == nullptr || !IsValid()) return true;
  Push(ctx);
  bool u = duk_is_undefined(ctx, -1);
  duk_pop(ctx);
  return u;
}

bool ScriptValue::operator==(const ScriptValue& other) const {
  // Also makes two empty handles equal.
  if (holder_ == other.holder_) return true;
  duk_context* ctx = Context();
  if (ctx == nullptr || ctx != other.Context()) return false;
  Push(ctx);
  other.Push(ctx);
  bool same = duk_strict_equals(ctx, -1, -2);
  duk_pop_2(ctx);
  return same;
}

}  // namespace Engine
