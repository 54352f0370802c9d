// How values cross between C++ and scripts: ScriptTraits<T> converts one C++ type (numbers,
// bool, UTF-8 text, optional text, enums, value records, host objects by pointer, shared
// pointer or scene-object handle, callbacks, arrays). ScriptValue holds a script value for the
// host; Delegate<R(A...)> is a typed script function the host can call.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/script/script_call_site.h"
#include "platform/script/script_core.h"
#include "platform/script/script_text.h"

namespace Engine {

// Customisation point for scene-object handles. A specialisation for a handle type H gives:
//   using Object = T;                       // the class the handle refers to
//   static uint64_t Key(const H&);          // identity, 0 for an empty handle
//   static H FromKey(uint64_t key);         // the handle with that identity
//   static Object* Resolve(const H&);       // the live object, nullptr once destroyed
template <class H>
struct ScriptHandleTraits {};

template <class H>
concept ScriptHandle = requires {
  typename ScriptHandleTraits<H>::Object;
};

// Engine objects cross as handles: the key is slot and generation, so a destroyed object's
// handle keeps its identity and its old wrapper reports it destroyed.
template <class T>
struct ScriptHandleTraits<Ref<T>> {
  using Object = T;
  static uint64_t Key(const Ref<T>& h) { return (uint64_t(h.slot()) << 32) | h.generation(); }
  static Ref<T> FromKey(uint64_t key) {
    struct Identity {
      uint32_t slot, generation;
    };
    static_assert(sizeof(Ref<T>) == sizeof(Identity) && std::is_trivially_copyable_v<Ref<T>>);
    return std::bit_cast<Ref<T>>(Identity{uint32_t(key >> 32), uint32_t(key)});
  }
  static T* Resolve(const Ref<T>& h) { return h.Get(); }
};

// Pointers to engine objects are handles too, so they share one wrapper with the Ref form.
template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<Engine::Object, std::remove_const_t<T>>;

template <class T, class Enable = void>
struct ScriptTraits;

class ScriptValue;
template <class Sig>
class Delegate;

namespace ScriptDetail {
// Class types with their own conversion; every other class type is a value record.
template <class T>
struct HasOwnTraits : std::false_type {};
template <>
struct HasOwnTraits<std::string> : std::true_type {};
template <>
struct HasOwnTraits<std::optional<std::string>> : std::true_type {};
template <class T, class A>
struct HasOwnTraits<std::vector<T, A>> : std::true_type {};
template <class T>
struct HasOwnTraits<std::shared_ptr<T>> : std::true_type {};
template <class Sig>
struct HasOwnTraits<std::function<Sig>> : std::true_type {};
template <class Sig>
struct HasOwnTraits<Delegate<Sig>> : std::true_type {};
template <>
struct HasOwnTraits<ScriptValue> : std::true_type {};
template <class T>
struct HasOwnTraits<Task<T>> : std::true_type {};
}  // namespace ScriptDetail

namespace ScriptDetail {

std::string TypeNameAt(duk_context* ctx, duk_idx_t idx);
[[noreturn]] void ThrowExpected(duk_context* ctx, duk_idx_t idx, const std::string& expected);

// A script argument that does not convert. The binding's trampoline puts the call's name in
// front: "OrvoPrefs.SetString: argument 2 (value): expected a string, got undefined".
class ScriptArgumentError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};
[[noreturn]] void ThrowBadArgument(int jsIndex, const std::vector<std::string>& names, size_t paramIndex,
                                   const char* what);
std::string RegistryName(const ScriptRegistry& registry, int typeId, const char* fallback);
bool RegistryNamesShape(const ScriptRegistry& registry, const std::type_info& sig);
// Logs the script error at idx as an exception line with its script stack; context prefixes
// the message and a named site ends it ("Error: boom (in JsUpdate)").
void LogScriptError(duk_context* ctx, duk_idx_t idx, const char* context, ScriptCallSite::Site site = {});
void LogCallbackError(const std::string& message, ScriptCallSite::Site site);

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
struct ShapeNameOf {
  static std::string Get() { return "object"; }
};

template <class T>
std::string TsOf(const ScriptRegistry& registry) {
  return ScriptTraits<Bare<T>>::TsName(registry);
}

template <class Sig>
struct ShapeNamer;
template <class R, class... A>
struct ShapeNamer<R(A...)> {
  static std::string Get();
};

template <class Sig>
std::string ShapeName() {
  return ShapeNamer<Sig>::Get();
}

// Converts the value at idx, raising host errors (never script errors) on a mismatch.
template <class T>
Bare<T> GetValue(duk_context* ctx, duk_idx_t idx) {
  return ScriptTraits<Bare<T>>::Get(ctx, idx);
}

template <class T>
void PushValue(duk_context* ctx, T&& value) {
  ScriptTraits<Bare<T>>::Push(ctx, std::forward<T>(value));
}

template <class T>
concept SimpleScriptType = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// What a host-to-script call gives when it cannot call or the script failed.
template <class R>
R DefaultResult() {
  if constexpr (!std::is_void_v<R>) return R();
}

// Converts a script result at idx for a host-to-script call: failures are logged and give T().
template <class T>
T SafeGetResult(duk_context* ctx, duk_idx_t idx, const ScriptCallSite::Site& site) {
  if constexpr (std::is_void_v<T>) {
    return;
  } else {
    idx = duk_normalize_index(ctx, idx);
    if constexpr (SimpleScriptType<T>) {
      try {
        return GetValue<T>(ctx, idx);
      } catch (const std::exception& e) {
        LogCallbackError(std::string("script callback returned a wrong value: ") + e.what(), site);
        return T();
      }
    } else {
      // Converting objects reads properties, which may run script getters: do it protected.
      struct Job {
        duk_idx_t idx;
        std::optional<T> out;
      } job{idx, std::nullopt};
      duk_int_t rc = duk_safe_call(
          ctx,
          [](duk_context* c, void* udata) -> duk_ret_t {
            auto* j = static_cast<Job*>(udata);
            j->out.emplace(GetValue<T>(c, j->idx));
            return 0;
          },
          &job, 0, 1);
      if (rc != DUK_EXEC_SUCCESS) LogScriptError(ctx, -1, "script callback returned a wrong value", site);
      duk_pop(ctx);
      if (job.out) return std::move(*job.out);
      return T();
    }
  }
}

}  // namespace ScriptDetail

// A script error that reached the host: evaluation, a module that failed, or a call that
// passes script errors on (ScriptValue::CallOrThrow). stack is the script stack trace (it
// names the chunk or module of each frame).
class ScriptError : public HostError {
 public:
  ScriptError(const std::string& message, std::string stack) : HostError(message), stack_(std::move(stack)) {}
  const std::string& Stack() const { return stack_; }

 private:
  std::string stack_;
};

// A script value held by the host (kept alive until the last copy goes). Empty after its
// engine is disposed.
class ScriptValue {
 public:
  ScriptValue() = default;
  static ScriptValue FromStack(duk_context* ctx, duk_idx_t idx);

  // True while it holds a value and its engine lives.
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  bool IsFunction() const;
  bool IsUndefined() const;
  // Pushes the value (undefined when invalid) on its engine's stack.
  void Push(duk_context* ctx) const;
  duk_context* Context() const;

  // The value as T. A conversion to a delegate type checks that its shape was declared.
  template <class T>
  T As() const;

  // Calls the value as a function. A script error is logged with its stack and gives R();
  // after the engine is disposed the call does nothing and logs.
  template <class R = void, class... A>
  R Call(A&&... args) const;

  // Call, except that a script error is thrown as ScriptError to the caller instead of being
  // logged (an observer's error reaches the code that wrote the value).
  template <class R = void, class... A>
  R CallOrThrow(A&&... args) const;

  bool operator==(const ScriptValue& other) const;

  // Expires once the host dropped every copy of this value (a default value never lives).
  std::weak_ptr<const void> Lifetime() const { return holder_; }
  // The engine the value belongs to.
  std::weak_ptr<ScriptDetail::Core> Owner() const;

 private:
  struct Holder;
  std::shared_ptr<Holder> holder_;
  // The live engine of the value, or nullptr (logged). Script values are used on their
  // engine's thread, which is also the only one that disposes it, so no reference is taken:
  // a call costs no atomic count.
  ScriptDetail::Core* Live(const char* what) const;
  // Call and CallOrThrow: kThrow passes script errors on instead of logging them.
  template <bool kThrow, class R, class... A>
  R Invoke(A&&... args) const;
  void PushRaw(ScriptDetail::Core& core) const;  // after Lock succeeded
};

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;
  explicit Delegate(ScriptValue function) : function_(std::move(function)) {}
  R operator()(A... args) const { return function_.template Call<R>(std::forward<A>(args)...); }
  explicit operator bool() const { return static_cast<bool>(function_); }
  const ScriptValue& Function() const { return function_; }

 private:
  ScriptValue function_;
};

namespace ScriptDetail {

// The callable a std::function holds when it came from a script function, so that pushing
// it back gives the same function.
template <class R, class... A>
struct ScriptInvoker {
  Delegate<R(A...)> delegate;
  R operator()(A... args) const { return delegate(std::forward<A>(args)...); }
};

// A script function passed on by the host, which does nothing once its engine is disposed.
template <class R, class... A>
struct EngineBound {
  std::function<R(A...)> function;
  std::weak_ptr<Core> engine;
  R operator()(A... args) const {
    if (!IsLive(engine.lock())) return DefaultResult<R>();
    return function(std::forward<A>(args)...);
  }
};

// Host callables handed to scripts.
struct HostFunction {
  virtual ~HostFunction() = default;
  virtual duk_ret_t Call(duk_context* ctx) = 0;
};
void PushHostFunction(duk_context* ctx, std::unique_ptr<HostFunction> fn);

template <class R, class... A>
struct HostFunctionOf : HostFunction {
  std::function<R(A...)> f;
  duk_ret_t Call(duk_context* c) override { return CallWith(c, std::index_sequence_for<A...>{}); }
  template <size_t... I>
  duk_ret_t CallWith(duk_context* c, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f(GetValue<A>(c, static_cast<duk_idx_t>(I))...);
      return 0;
    } else {
      PushValue(c, f(GetValue<A>(c, static_cast<duk_idx_t>(I))...));
      return 1;
    }
  }
};

}  // namespace ScriptDetail

// ---- numbers, bool, text ----

template <class T>
struct ScriptTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static T Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_number(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "a number");
    double d = duk_get_number(ctx, idx);
    if (std::isnan(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (d <= lo) return std::numeric_limits<T>::min();
    if (d >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
  }
  static void Push(duk_context* ctx, T v) { duk_push_number(ctx, static_cast<double>(v)); }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_number(ctx, idx)) return 0;
    double d = duk_get_number(ctx, idx);
    return (std::isfinite(d) && d == std::trunc(d)) ? 3 : 1;
  }
  static std::string TsName(const ScriptRegistry&) { return "number"; }
  static std::string ShapeName() {
    if constexpr (sizeof(T) > 4) return "long";
    return "int";
  }
};

template <class T>
struct ScriptTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static T Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_number(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "a number");
    return static_cast<T>(duk_get_number(ctx, idx));
  }
  static void Push(duk_context* ctx, T v) { duk_push_number(ctx, static_cast<double>(v)); }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_number(ctx, idx)) return 0;
    double d = duk_get_number(ctx, idx);
    return (std::isfinite(d) && d == std::trunc(d)) ? 2 : 3;
  }
  static std::string TsName(const ScriptRegistry&) { return "number"; }
  static std::string ShapeName() { return sizeof(T) > 4 ? "double" : "float"; }
};

template <>
struct ScriptTraits<bool> {
  static bool Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_boolean(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "a boolean");
    return duk_get_boolean(ctx, idx) != 0;
  }
  static void Push(duk_context* ctx, bool v) { duk_push_boolean(ctx, v); }
  static int Match(duk_context* ctx, duk_idx_t idx) { return duk_is_boolean(ctx, idx) ? 3 : 0; }
  static std::string TsName(const ScriptRegistry&) { return "boolean"; }
  static std::string ShapeName() { return "bool"; }
};

template <>
struct ScriptTraits<std::string> {
  static std::string Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_string(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "a string");
    return ScriptText::Get(ctx, idx);
  }
  static void Push(duk_context* ctx, const std::string& v) { ScriptText::Push(ctx, v); }
  static int Match(duk_context* ctx, duk_idx_t idx) { return duk_is_string(ctx, idx) ? 3 : 0; }
  static std::string TsName(const ScriptRegistry&) { return "string"; }
  static std::string ShapeName() { return "string"; }
};

template <>
struct ScriptTraits<const char*> {
  static void Push(duk_context* ctx, const char* v) {
    if (v == nullptr) {
      duk_push_null(ctx);
    } else {
      ScriptText::Push(ctx, v);
    }
  }
  static std::string TsName(const ScriptRegistry&) { return "string"; }
};

template <>
struct ScriptTraits<std::optional<std::string>> {
  static std::optional<std::string> Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return std::nullopt;
    return ScriptTraits<std::string>::Get(ctx, idx);
  }
  static void Push(duk_context* ctx, const std::optional<std::string>& v) {
    if (v) {
      ScriptText::Push(ctx, *v);
    } else {
      duk_push_null(ctx);
    }
  }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    return duk_is_string(ctx, idx) ? 3 : (duk_is_null_or_undefined(ctx, idx) ? 2 : 0);
  }
  static std::string TsName(const ScriptRegistry&) { return "string | null"; }
  static std::string ShapeName() { return "string?"; }
};

template <class E>
struct ScriptTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static E Get(duk_context* ctx, duk_idx_t idx) { return static_cast<E>(ScriptTraits<U>::Get(ctx, idx)); }
  static void Push(duk_context* ctx, E v) { duk_push_number(ctx, static_cast<double>(static_cast<U>(v))); }
  static int Match(duk_context* ctx, duk_idx_t idx) { return ScriptTraits<U>::Match(ctx, idx); }
  static std::string TsName(const ScriptRegistry& r) {
    return ScriptDetail::RegistryName(r, ScriptDetail::TypeId<E>(), "number");
  }
  static std::string ShapeName() { return ScriptDetail::ReadableTypeName(typeid(E)); }
};

// ---- value records (any other class type): copied field by field ----

template <class T>
struct ScriptTraits<
    T, std::enable_if_t<std::is_class_v<T> && !ScriptHandle<T> && !ScriptDetail::HasOwnTraits<T>::value>> {
  static const ScriptDetail::ClassInfo* Info(duk_context* ctx) {
    const ScriptDetail::ClassInfo* cls = ScriptDetail::CoreOf(ctx)->ClassOf(ScriptDetail::TypeId<T>());
    if (cls == nullptr || cls->kind != ScriptDetail::ClassInfo::Kind::Record) {
      throw InvalidOperationError("type is not registered as a script record: " +
                                  ScriptDetail::ReadableTypeName(typeid(T)));
    }
    return cls;
  }
  static T Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_object(ctx, idx) || duk_is_function(ctx, idx)) {
      ScriptDetail::ThrowExpected(ctx, idx, "a " + Info(ctx)->path + " value");
    }
    T value{};
    ScriptDetail::CoreOf(ctx)->ReadRecord(Info(ctx), idx, &value);
    return value;
  }
  static void Push(duk_context* ctx, const T& v) { ScriptDetail::CoreOf(ctx)->PushRecord(Info(ctx), &v); }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    return (duk_is_object(ctx, idx) && !duk_is_function(ctx, idx)) ? 2 : 0;
  }
  static std::string TsName(const ScriptRegistry& r) {
    return ScriptDetail::RegistryName(r, ScriptDetail::TypeId<T>(), "any");
  }
  static std::string ShapeName() { return ScriptDetail::ReadableTypeName(typeid(T)); }
};

// ---- host objects ----

namespace ScriptDetail {

struct PointerBox : ObjectBox {
  void* object;
  explicit PointerBox(void* p) : object(p) {}
  void* Get() override { return object; }
};

struct SharedBox : ObjectBox {
  std::shared_ptr<void> object;
  explicit SharedBox(std::shared_ptr<void> p) : object(std::move(p)) {}
  void* Get() override { return object.get(); }
};

struct HandleBox : ObjectBox {
  void* (*resolve)(uint64_t key) = nullptr;  // the object as the pushed (static) class
  std::vector<void* (*)(void*)> down;        // static class → box class
  void* Get() override {
    void* p = resolve(key);
    if (p == nullptr) return nullptr;
    for (auto it = down.rbegin(); it != down.rend(); ++it) p = (*it)(p);
    return p;
  }
};

template <class T>
const ClassInfo* ObjectClass(duk_context* ctx) {
  const ClassInfo* cls = CoreOf(ctx)->ClassOf(TypeId<T>());
  if (cls == nullptr || cls->kind != ClassInfo::Kind::Class) {
    throw InvalidOperationError("type is not registered as a script class: " + ReadableTypeName(typeid(T)));
  }
  return cls;
}

// The most derived registered class of p, and the casts down to it from cls.
const ClassInfo* MostDerived(duk_context* ctx, const ClassInfo* cls, const void* p,
                             std::vector<void* (*)(void*)>* down);

// The host object of the wrapper at idx as a pointer to class cls. Raises a host error for a
// non-wrapper or a wrapper of another class, and for a destroyed object.
void* ObjectAt(duk_context* ctx, duk_idx_t idx, const ClassInfo* cls);

template <class T>
void PushObjectPointer(duk_context* ctx, T* p) {
  if (p == nullptr) {
    duk_push_null(ctx);
    return;
  }
  const ClassInfo* cls = ObjectClass<T>(ctx);
  std::vector<void* (*)(void*)> down;
  const ClassInfo* dyn = MostDerived(ctx, cls, p, &down);
  void* q = static_cast<void*>(const_cast<std::remove_const_t<T>*>(p));
  for (auto it = down.rbegin(); it != down.rend(); ++it) q = (*it)(q);
  CoreOf(ctx)->PushWrapper(false, reinterpret_cast<uintptr_t>(q), dyn, [&] { return new PointerBox(q); });
}

}  // namespace ScriptDetail

template <class T>
struct ScriptTraits<T*, std::enable_if_t<std::is_class_v<T> && !kIsEngineObject<T>>> {
  using U = std::remove_const_t<T>;
  static T* Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return nullptr;
    return static_cast<T*>(ScriptDetail::ObjectAt(ctx, idx, ScriptDetail::ObjectClass<U>(ctx)));
  }
  static void Push(duk_context* ctx, T* v) { ScriptDetail::PushObjectPointer<U>(ctx, const_cast<U*>(v)); }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return 2;
    ScriptDetail::ObjectBox* box = ScriptDetail::BoxOf(ctx, idx);
    const ScriptDetail::ClassInfo* cls = ScriptDetail::CoreOf(ctx)->ClassOf(ScriptDetail::TypeId<U>());
    return (box != nullptr && cls != nullptr && box->cls->DerivesFrom(cls)) ? 3 : 0;
  }
  static std::string TsName(const ScriptRegistry& r) {
    return ScriptDetail::RegistryName(r, ScriptDetail::TypeId<U>(), "any") + " | null";
  }
  static std::string ShapeName() { return ScriptDetail::ReadableTypeName(typeid(U)); }
};

template <class T>
struct ScriptTraits<std::shared_ptr<T>> {
  static std::shared_ptr<T> Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return nullptr;
    T* p = ScriptTraits<T*>::Get(ctx, idx);
    auto* shared = dynamic_cast<ScriptDetail::SharedBox*>(ScriptDetail::BoxOf(ctx, idx));
    if (shared == nullptr) throw ArgumentError("the object is not owned by scripts");
    return std::shared_ptr<T>(shared->object, p);
  }
  static void Push(duk_context* ctx, const std::shared_ptr<T>& v) {
    if (!v) {
      duk_push_null(ctx);
      return;
    }
    const ScriptDetail::ClassInfo* cls = ScriptDetail::ObjectClass<T>(ctx);
    std::vector<void* (*)(void*)> down;
    const ScriptDetail::ClassInfo* dyn = ScriptDetail::MostDerived(ctx, cls, v.get(), &down);
    void* q = static_cast<void*>(v.get());
    for (auto it = down.rbegin(); it != down.rend(); ++it) q = (*it)(q);
    ScriptDetail::CoreOf(ctx)->PushWrapper(false, reinterpret_cast<uintptr_t>(q), dyn, [&] {
      return new ScriptDetail::SharedBox(std::shared_ptr<void>(v, q));
    });
  }
  static int Match(duk_context* ctx, duk_idx_t idx) { return ScriptTraits<T*>::Match(ctx, idx); }
  static std::string TsName(const ScriptRegistry& r) { return ScriptTraits<T*>::TsName(r); }
  static std::string ShapeName() { return ScriptDetail::ReadableTypeName(typeid(T)); }
};

template <ScriptHandle H>
struct ScriptTraits<H> {
  using HT = ScriptHandleTraits<H>;
  using T = typename HT::Object;
  static H Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return H();
    ScriptDetail::ObjectBox* box = ScriptDetail::BoxOf(ctx, idx);
    const ScriptDetail::ClassInfo* cls = ScriptDetail::ObjectClass<T>(ctx);
    if (box == nullptr || !box->isHandle || !box->cls->DerivesFrom(cls)) {
      ScriptDetail::ThrowExpected(ctx, idx, "a " + cls->path);
    }
    return HT::FromKey(box->key);  // a destroyed object's handle keeps its identity
  }
  static void Push(duk_context* ctx, const H& h) {
    uint64_t key = HT::Key(h);
    T* p = key == 0 ? nullptr : HT::Resolve(h);
    if (p == nullptr) {
      duk_push_null(ctx);  // a destroyed object reads as null
      return;
    }
    const ScriptDetail::ClassInfo* cls = ScriptDetail::ObjectClass<T>(ctx);
    std::vector<void* (*)(void*)> down;
    const ScriptDetail::ClassInfo* dyn = ScriptDetail::MostDerived(ctx, cls, p, &down);
    ScriptDetail::CoreOf(ctx)->PushWrapper(true, key, dyn, [&] {
      auto* box = new ScriptDetail::HandleBox();
      box->resolve = [](uint64_t k) -> void* { return static_cast<void*>(HT::Resolve(HT::FromKey(k))); };
      box->down = std::move(down);
      return box;
    });
  }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return 2;
    ScriptDetail::ObjectBox* box = ScriptDetail::BoxOf(ctx, idx);
    const ScriptDetail::ClassInfo* cls = ScriptDetail::CoreOf(ctx)->ClassOf(ScriptDetail::TypeId<T>());
    return (box != nullptr && box->isHandle && cls != nullptr && box->cls->DerivesFrom(cls)) ? 3 : 0;
  }
  static std::string TsName(const ScriptRegistry& r) {
    return ScriptDetail::RegistryName(r, ScriptDetail::TypeId<T>(), "any") + " | null";
  }
  static std::string ShapeName() { return ScriptDetail::ReadableTypeName(typeid(T)); }
};

// A pointer to an engine object: null for none and for a destroyed object passed in.
template <class T>
struct ScriptTraits<T*, std::enable_if_t<std::is_class_v<T> && kIsEngineObject<T>>> {
  using U = std::remove_const_t<T>;
  using Handle = ScriptTraits<Ref<U>>;
  static T* Get(duk_context* ctx, duk_idx_t idx) { return Handle::Get(ctx, idx).Get(); }
  static void Push(duk_context* ctx, T* v) { Handle::Push(ctx, Ref<U>(const_cast<U*>(v))); }
  static int Match(duk_context* ctx, duk_idx_t idx) { return Handle::Match(ctx, idx); }
  static std::string TsName(const ScriptRegistry& r) { return Handle::TsName(r); }
  static std::string ShapeName() { return ScriptDetail::ReadableTypeName(typeid(U)); }
};

// ---- arrays ----

template <class T, class A>
struct ScriptTraits<std::vector<T, A>> {
  static std::vector<T, A> Get(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_array(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "an array");
    idx = duk_normalize_index(ctx, idx);
    std::vector<T, A> out;
    duk_size_t n = duk_get_length(ctx, idx);
    out.reserve(n);
    for (duk_size_t i = 0; i < n; ++i) {
      duk_get_prop_index(ctx, idx, static_cast<duk_uarridx_t>(i));
      out.push_back(ScriptTraits<T>::Get(ctx, -1));
      duk_pop(ctx);
    }
    return out;
  }
  static void Push(duk_context* ctx, const std::vector<T, A>& v) {
    duk_idx_t arr = duk_push_array(ctx);
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        duk_push_boolean(ctx, v[i]);
      } else {
        ScriptTraits<T>::Push(ctx, v[i]);
      }
      duk_put_prop_index(ctx, arr, static_cast<duk_uarridx_t>(i));
    }
  }
  static int Match(duk_context* ctx, duk_idx_t idx) { return duk_is_array(ctx, idx) ? 2 : 0; }
  static std::string TsName(const ScriptRegistry& r) { return "Array<" + ScriptTraits<T>::TsName(r) + ">"; }
  static std::string ShapeName() { return ScriptDetail::ShapeNameOf<T>::Get() + "[]"; }
};

// ---- any value ----

template <>
struct ScriptTraits<ScriptValue> {
  static ScriptValue Get(duk_context* ctx, duk_idx_t idx) { return ScriptValue::FromStack(ctx, idx); }
  static void Push(duk_context* ctx, const ScriptValue& v) { v.Push(ctx); }
  static int Match(duk_context*, duk_idx_t) { return 1; }
  static std::string TsName(const ScriptRegistry&) { return "any"; }
  static std::string ShapeName() { return "any"; }
};

// ---- host tasks: a script promise settled on the main thread once the task completes ----

namespace ScriptDetail {

// The resolve and reject functions of a promise made by PushPendingPromise.
struct PromiseSettlers {
  ScriptValue resolve;
  ScriptValue reject;
};
// Pushes a new pending promise of the script's Promise and returns its settlers.
PromiseSettlers PushPendingPromise(duk_context* ctx);
// Rejects with an Error carrying message; nothing once the engine is disposed.
void RejectWithError(const ScriptValue& reject, const std::string& message);
// The message of the failure a faulted task holds.
std::string FaultMessage(const std::function<void()>& rethrow);

}  // namespace ScriptDetail

template <class T>
struct ScriptTraits<Task<T>> {
  static void Push(duk_context* ctx, const Task<T>& task) {
    if (!task.IsValid()) throw InvalidOperationError("the host returned a task that has no source");
    ScriptDetail::PromiseSettlers settlers = ScriptDetail::PushPendingPromise(ctx);
    task.ContinueWith([settlers = std::move(settlers)](const Task<T>& done) {
      // A disposed engine settles nothing: its promises are gone with its heap.
      if (!settlers.resolve.IsValid()) return;
      if (done.IsFaulted()) {
        ScriptDetail::RejectWithError(settlers.reject,
                                      ScriptDetail::FaultMessage([&done] { (void)done.Result(); }));
        return;
      }
      settlers.resolve.template Call<void>(done.Result());
    });
  }
  static std::string TsName(const ScriptRegistry& r) { return "Promise<" + ScriptDetail::TsOf<T>(r) + ">"; }
};

// ---- callbacks ----

template <class R, class... A>
struct ScriptTraits<Delegate<R(A...)>> {
  static Delegate<R(A...)> Get(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return {};
    if (!duk_is_function(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "a function");
    return Delegate<R(A...)>(ScriptValue::FromStack(ctx, idx));
  }
  static void Push(duk_context* ctx, const Delegate<R(A...)>& d) {
    if (d) {
      d.Function().Push(ctx);
    } else {
      duk_push_null(ctx);
    }
  }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    return duk_is_function(ctx, idx) ? 3 : (duk_is_null_or_undefined(ctx, idx) ? 2 : 0);
  }
  static std::string TsName(const ScriptRegistry& r);
  static std::string ShapeName() { return ScriptDetail::ShapeName<R(A...)>(); }
};

template <class R, class... A>
struct ScriptTraits<std::function<R(A...)>> {
  using Invoker = ScriptDetail::ScriptInvoker<R, A...>;
  static std::function<R(A...)> Get(duk_context* ctx, duk_idx_t idx) {
    Delegate<R(A...)> d = ScriptTraits<Delegate<R(A...)>>::Get(ctx, idx);
    if (!d) return {};
    return Invoker{std::move(d)};
  }
  static void Push(duk_context* ctx, const std::function<R(A...)>& f) {
    if (!f) {
      duk_push_null(ctx);
      return;
    }
    if (const Invoker* invoker = f.template target<Invoker>()) {
      invoker->delegate.Function().Push(ctx);
      return;
    }
    if (const auto* bound = f.template target<ScriptDetail::EngineBound<R, A...>>()) {
      Push(ctx, bound->function);
      return;
    }
    auto fn = std::make_unique<ScriptDetail::HostFunctionOf<R, A...>>();
    fn->f = f;
    ScriptDetail::PushHostFunction(ctx, std::move(fn));
  }
  static int Match(duk_context* ctx, duk_idx_t idx) {
    return ScriptTraits<Delegate<R(A...)>>::Match(ctx, idx);
  }
  static std::string TsName(const ScriptRegistry& r) { return ScriptTraits<Delegate<R(A...)>>::TsName(r); }
  static std::string ShapeName() { return ScriptDetail::ShapeName<R(A...)>(); }
};

namespace ScriptDetail {

template <class T>
concept HasShapeName = requires {
  ScriptTraits<T>::ShapeName();
};

template <class T>
std::string ShapePart() {
  if constexpr (std::is_void_v<T>) {
    return "void";
  } else if constexpr (HasShapeName<Bare<T>>) {
    return ScriptTraits<Bare<T>>::ShapeName();
  } else {
    return ReadableTypeName(typeid(T));
  }
}

template <class R, class... A>
std::string ShapeNamer<R(A...)>::Get() {
  std::string s = ShapePart<R>() + "(";
  bool first = true;
  ((s += (first ? "" : ", ") + ShapePart<A>(), first = false), ...);
  return s + ")";
}

template <class T>
struct IsDelegateType : std::false_type {};
template <class Sig>
struct IsDelegateType<Delegate<Sig>> : std::true_type {
  using Signature = Sig;
};
template <class Sig>
struct IsDelegateType<std::function<Sig>> : std::true_type {
  using Signature = Sig;
};

// Outside a binding signature a script function converts only to a declared shape.
void CheckShapeDeclared(Core* core, const std::type_info& sig, const std::string& name);

}  // namespace ScriptDetail

template <class R, class... A>
std::string ScriptTraits<Delegate<R(A...)>>::TsName(const ScriptRegistry& r) {
  std::string s = "(";
  size_t i = 0;
  ((s += (i ? ", " : "") + std::string("arg") + std::to_string(i) + ": " + ScriptDetail::TsOf<A>(r), ++i),
   ...);
  s += ") => ";
  if constexpr (std::is_void_v<R>) {
    s += "void";
  } else {
    s += ScriptDetail::TsOf<R>(r);
  }
  return "(" + s + ") | null";
}

// ---- what a script engine hands to the host ----
// Everything a script hands to the host is owned by the script's engine, and disposing the
// engine withdraws it. A binding that stores a script's timer, observer, queued action, slot
// or global name tells the engine how to withdraw it (OwnByCaller); a callback that the host
// passes on where no withdrawal reaches it is wrapped by EndsWithEngine.

// Runs withdraw when the engine whose script is calling the host now is disposed, unless
// watch expired by then (the state went its own way). False outside a script call.
bool OwnByCaller(std::weak_ptr<const void> watch, std::function<void()> withdraw);

// Expires once the host dropped every copy of the script function f; never lives for a
// host function.
template <class R, class... A>
std::weak_ptr<const void> ScriptLifetime(const std::function<R(A...)>& f) {
  if (const auto* invoker = f.template target<ScriptDetail::ScriptInvoker<R, A...>>()) {
    return invoker->delegate.Function().Lifetime();
  }
  if (const auto* bound = f.template target<ScriptDetail::EngineBound<R, A...>>()) {
    return ScriptLifetime(bound->function);
  }
  return {};
}

// A script function as a callback that does nothing once its engine is disposed; a host
// function stays as it is.
template <class R, class... A>
std::function<R(A...)> EndsWithEngine(std::function<R(A...)> f) {
  const auto* invoker = f.template target<ScriptDetail::ScriptInvoker<R, A...>>();
  if (invoker == nullptr) return f;
  std::weak_ptr<ScriptDetail::Core> engine = invoker->delegate.Function().Owner();
  return ScriptDetail::EngineBound<R, A...>{std::move(f), std::move(engine)};
}

// True for a script function (wrapped by EndsWithEngine or not) whose engine is disposed.
template <class R, class... A>
bool IsWithdrawn(const std::function<R(A...)>& f) {
  if (const auto* invoker = f.template target<ScriptDetail::ScriptInvoker<R, A...>>()) {
    return !ScriptDetail::IsLive(invoker->delegate.Function().Owner().lock());
  }
  if (const auto* bound = f.template target<ScriptDetail::EngineBound<R, A...>>()) {
    return !ScriptDetail::IsLive(bound->engine.lock());
  }
  return false;
}

namespace ScriptDetail {

template <class T>
struct IsStdFunction : std::false_type {};
template <class Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};

// A delegate slot that a script just wrote with value: when the script's engine is disposed
// the slot is cleared, if it still holds that function. slot() finds the slot then, or
// gives nullptr when its object is gone.
template <class Sig, class Find>
void OwnSlot(const std::function<Sig>& value, Find slot) {
  std::weak_ptr<const void> life = ScriptLifetime(value);
  if (life.expired()) return;
  OwnByCaller(life, [life, slot = std::move(slot)] {
    std::function<Sig>* held = slot();
    if (held == nullptr) return;
    auto current = ScriptLifetime(*held).lock();
    if (current && current == life.lock()) *held = nullptr;
  });
}

}  // namespace ScriptDetail

// ---- ScriptValue templates ----

template <class T>
T ScriptValue::As() const {
  ScriptDetail::Core* core = Live("converted");
  if (!core) return ScriptDetail::DefaultResult<T>();
  using B = ScriptDetail::Bare<T>;
  if constexpr (ScriptDetail::IsDelegateType<B>::value) {
    using Sig = typename ScriptDetail::IsDelegateType<B>::Signature;
    ScriptDetail::CheckShapeDeclared(core, typeid(Sig), ScriptDetail::ShapeName<Sig>());
  }
  duk_context* ctx = core->ctx;
  PushRaw(*core);
  struct Pop {
    duk_context* c;
    ~Pop() { duk_pop(c); }
  } pop{ctx};
  if constexpr (std::is_void_v<T>) {
    return;
  } else {
    return ScriptDetail::GetValue<T>(ctx, -1);
  }
}

template <class R, class... A>
R ScriptValue::CallOrThrow(A&&... args) const {
  return Invoke<true, R>(std::forward<A>(args)...);
}

template <class R, class... A>
R ScriptValue::Call(A&&... args) const {
  return Invoke<false, R>(std::forward<A>(args)...);
}

template <bool kThrow, class R, class... A>
R ScriptValue::Invoke(A&&... args) const {
  ScriptDetail::Core* core = Live("called");
  if (!core) return ScriptDetail::DefaultResult<R>();
  duk_context* ctx = core->ctx;
  // The caller's site is this call's; what the script calls in turn names its own. The stack
  // and the site are put back however the call ends, after the result was converted.
  struct Restore {
    duk_context* c;
    duk_idx_t top;
    ScriptCallSite::Site site;
    ~Restore() {
      duk_set_top(c, top);
      ScriptCallSite::Restore(site);
    }
  } restore{ctx, duk_get_top(ctx), ScriptCallSite::Take()};
  const ScriptCallSite::Site& site = restore.site;
  PushRaw(*core);
  if constexpr (kThrow) {
    (ScriptDetail::PushValue(ctx, std::forward<A>(args)), ...);
  } else {
    try {
      (ScriptDetail::PushValue(ctx, std::forward<A>(args)), ...);
    } catch (const std::exception& e) {
      ScriptDetail::LogCallbackError(std::string("cannot pass arguments to a script function: ") + e.what(),
                                     site);
      return ScriptDetail::DefaultResult<R>();
    }
  }
  if (duk_pcall(ctx, static_cast<duk_idx_t>(sizeof...(A))) != DUK_EXEC_SUCCESS) {
    if constexpr (kThrow) {
      std::string message = ScriptDetail::ErrorMessage(ctx, -1);
      if (!site.empty()) message += " (" + site.Text() + ")";
      throw ScriptError(message, ScriptDetail::StackOf(ctx, -1));
    } else {
      ScriptDetail::LogScriptError(ctx, -1, nullptr, site);
      return ScriptDetail::DefaultResult<R>();
    }
  }
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (kThrow) {
    return ScriptDetail::GetValue<R>(ctx, -1);
  } else {
    return ScriptDetail::SafeGetResult<R>(ctx, -1, site);
  }
}

}  // namespace Engine
