// The typed binding layer: each library lists its script-visible classes here (in its
// Register...Bindings(registry) function) and every script engine created afterwards shows
// them under the global `host` ("Orvo.OrvoPrefs" is host.Orvo.OrvoPrefs). The same registry
// prints the TypeScript declaration file (script_declarations.h).
//
//   registry.Class<Orvo::OrvoPrefs>("Orvo.OrvoPrefs")
//       .StaticMethod("SetInt", &Orvo::OrvoPrefs::SetInt, ScriptNames{"key", "value"});
//   registry.Record<Vector3>("Engine.Vector3").Field("x", &Vector3::x)...
//       .Constructor<float, float, float>();
//
// Conventions of the signatures: host objects cross as pointers, shared pointers or
// scene-object handles (see ScriptHandleTraits); any other class type is a value record,
// copied; a non-const lvalue reference parameter is an out parameter: the script does not
// pass it and gets {result, <name>...} back.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/script/script_traits.h"

namespace Engine {

enum class ScriptAccess { ReadWrite, ReadOnly, WriteOnly };

// Parameter names, in order, for error texts, out parameters and the declaration file.
struct ScriptNames {
  std::vector<std::string> names;
  ScriptNames(std::initializer_list<std::string> n) : names(n) {}
};

// A doc comment of a method or constructor in the declaration file ("delay: seconds").
struct ScriptDoc {
  std::string text;
};

// The declared type of a parameter that the binding takes as any script value.
struct ScriptParamType {
  std::string name;
  std::string (*type)(const ScriptRegistry&);
};

// A text parameter that names a component type: the declaration file lists one overload per
// registered component type, each answering that class.
struct ScriptComponentType {
  std::string name;
};

// Values of the last parameters when a script leaves them out (or passes undefined).
template <class... D>
struct ScriptDefaults {
  std::tuple<D...> values;
};
template <class... D>
ScriptDefaults<std::decay_t<D>...> Defaults(D&&... values) {
  return {std::tuple<std::decay_t<D>...>(std::forward<D>(values)...)};
}

template <class T>
class ScriptClassBuilder;
template <class E>
class ScriptEnumBuilder;

class ScriptRegistry {
 public:
  // The registry the runner and the boot fill; Clear() resets it for tests.
  static ScriptRegistry& Global();

  ScriptRegistry() = default;
  ScriptRegistry(const ScriptRegistry&) = delete;
  ScriptRegistry& operator=(const ScriptRegistry&) = delete;

  // A host class (static members, or instances held by pointer or handle). Calling it again
  // for the same type adds members to the same class.
  template <class T>
  ScriptClassBuilder<T> Class(const std::string& path);
  // A value record: copied to a script object with one property per field.
  template <class T>
  ScriptClassBuilder<T> Record(const std::string& path);
  template <class E>
  ScriptEnumBuilder<E> Enum(const std::string& path);

  const std::vector<std::unique_ptr<ScriptDetail::ClassInfo>>& Classes() const { return classes_; }
  const ScriptDetail::ClassInfo* Find(int typeId) const {
    return typeId >= 0 && typeId < static_cast<int>(byTypeId_.size()) ? byTypeId_[typeId] : nullptr;
  }
  const ScriptDetail::ClassInfo* Find(const std::type_info& type) const {
    return Find(std::type_index(type));
  }
  const ScriptDetail::ClassInfo* Find(std::type_index type) const;
  const ScriptDetail::ClassInfo* FindPath(const std::string& path) const;

  // Callback shapes that some binding signature names; scripts convert to them freely.
  void NoteShape(const std::type_info& sig) { shapes_.insert(std::type_index(sig)); }
  bool NamesShape(const std::type_info& sig) const { return shapes_.count(std::type_index(sig)) != 0; }

  void Clear();

  // Used by the builders.
  ScriptDetail::ClassInfo& Add(ScriptDetail::ClassInfo::Kind kind, const std::string& path,
                               const std::type_info& type, int typeId);

 private:
  std::vector<std::unique_ptr<ScriptDetail::ClassInfo>> classes_;
  std::vector<ScriptDetail::ClassInfo*> byTypeId_;
  std::unordered_map<std::type_index, ScriptDetail::ClassInfo*> byType_;
  std::unordered_set<std::type_index> shapes_;
};

namespace ScriptDetail {

// ---- signatures ----

template <class F>
struct FnSig;
template <class R, class... A>
struct FnSig<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  using Class = void;
  static constexpr bool kConst = true;
};
template <class R, class... A>
struct FnSig<R (*)(A...) noexcept> : FnSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  using Class = C;
  static constexpr bool kConst = false;
};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) const> : FnSig<R (C::*)(A...)> {
  static constexpr bool kConst = true;
};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) noexcept> : FnSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) const noexcept> : FnSig<R (C::*)(A...) const> {};

// A lambda or functor: its call operator's signature as a free function.
template <class F>
struct CallableSig {
  using Op = FnSig<decltype(&F::operator())>;
  using Result = typename Op::Result;
  using Args = typename Op::Args;
  using Class = void;
  static constexpr bool kConst = true;
};

template <class F>
using SigOf = std::conditional_t<std::is_pointer_v<F> || std::is_member_function_pointer_v<F>, FnSig<F>,
                                 CallableSig<F>>;

template <class P>
inline constexpr bool kIsOut = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

template <class Tuple>
struct ArgInfo;
template <class... A>
struct ArgInfo<std::tuple<A...>> {
  static constexpr int kCount = sizeof...(A);
  static constexpr int kIn = (0 + ... + (kIsOut<A> ? 0 : 1));
  static constexpr int kOut = kCount - kIn;
  // Script argument position of each parameter (out parameters take none).
  static constexpr std::array<int, sizeof...(A) + 1> JsIndex() {
    std::array<int, sizeof...(A) + 1> out{};
    constexpr bool outs[] = {kIsOut<A>..., false};
    int j = 0;
    for (size_t i = 0; i < sizeof...(A); ++i) {
      out[i] = j;
      if (!outs[i]) ++j;
    }
    return out;
  }
};

template <class T>
struct IsDefaults : std::false_type {};
template <class... D>
struct IsDefaults<ScriptDefaults<D...>> : std::true_type {};

struct Extras {
  std::vector<std::string> names;
  std::string doc;
  std::vector<ScriptParamType> types;
  std::string componentParam;
};

// Puts the declaration-only extras on a described overload.
inline void ApplyExtras(Overload& o, const Extras& ex) {
  o.doc = ex.doc;
  int js = 0;
  for (Param& p : o.params) {
    for (const ScriptParamType& t : ex.types) {
      if (t.name == p.name) p.type = t.type;
    }
    if (p.out) continue;
    if (!ex.componentParam.empty() && p.name == ex.componentParam) o.componentTypeArg = js;
    ++js;
  }
}

template <class P>
using SlotValue = std::conditional_t<std::is_pointer_v<Bare<P>>, Bare<P>, Bare<P>>;

template <class P>
decltype(auto) PassSlot(SlotValue<P>& v) {
  if constexpr (std::is_lvalue_reference_v<P>) {
    return static_cast<P>(v);
  } else {
    return std::move(v);
  }
}

template <size_t I, class P, int kJs, int kFirstDefault, class Defs>
SlotValue<P> MakeSlot(duk_context* ctx, int nargs, const Defs& defs, const std::vector<std::string>& names) {
  if constexpr (kIsOut<P>) {
    return SlotValue<P>{};
  } else {
    constexpr int kNumDefs = std::tuple_size_v<decltype(defs.values)>;
    if constexpr (kJs >= kFirstDefault && kJs - kFirstDefault < kNumDefs) {
      if (kJs >= nargs || duk_is_undefined(ctx, kJs)) {
        return SlotValue<P>(std::get<kJs - kFirstDefault>(defs.values));
      }
    }
    try {
      return GetValue<P>(ctx, kJs);
    } catch (const std::exception& e) {
      ThrowBadArgument(kJs, names, I, e.what());
    }
  }
}

// The value a property setter is given; a value that does not convert is the caller's
// argument error, which the trampoline names after the property.
template <class V>
Bare<V> SetterValue(duk_context* ctx) {
  try {
    return GetValue<V>(ctx, 0);
  } catch (const std::exception& e) {
    throw ScriptArgumentError(e.what());
  }
}

template <class R>
void PushResult(duk_context* ctx, R&& r) {
  using B = Bare<R>;
  if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<B> && !HasOwnTraits<B>::value &&
                !ScriptHandle<B>) {
    // A reference to a host object is its wrapper; to a record, a copy.
    const ClassInfo* cls = CoreOf(ctx)->ClassOf(TypeId<B>());
    if (cls != nullptr && cls->kind == ClassInfo::Kind::Class) {
      ScriptTraits<B*>::Push(ctx, const_cast<B*>(&r));
      return;
    }
  }
  PushValue(ctx, std::forward<R>(r));
}

template <class Tuple>
struct OutPusher;
template <class... A>
struct OutPusher<std::tuple<A...>> {
  template <class Slots, size_t... I>
  static void Push(duk_context* ctx, duk_idx_t obj, Slots& slots, const std::vector<std::string>& names,
                   std::index_sequence<I...>) {
    (
        [&] {
          if constexpr (kIsOut<A>) {
            PushValue(ctx, std::get<I>(slots));
            std::string name = I < names.size() ? names[I] : "arg" + std::to_string(I);
            duk_put_prop_lstring(ctx, obj, name.data(), name.size());
          }
        }(),
        ...);
  }
};

// Calls target(args...) with the arguments read from the stack; leaves the result.
template <class Args, class R, class Defs, class Target>
duk_ret_t Invoke(duk_context* ctx, int nargs, const Defs& defs, const std::vector<std::string>& names,
                 const Target& target) {
  using Info = ArgInfo<Args>;
  constexpr auto js = Info::JsIndex();
  constexpr int kFirstDefault = Info::kIn - static_cast<int>(std::tuple_size_v<decltype(defs.values)>);
  return [&]<size_t... I>(std::index_sequence<I...>)->duk_ret_t {
    std::tuple<SlotValue<std::tuple_element_t<I, Args>>...> slots{
        MakeSlot<I, std::tuple_element_t<I, Args>, js[I], kFirstDefault>(ctx, nargs, defs, names)...};
    if constexpr (std::is_void_v<R>) {
      target(PassSlot<std::tuple_element_t<I, Args>>(std::get<I>(slots))...);
      if constexpr (Info::kOut == 0) {
        return 0;
      } else {
        duk_idx_t obj = duk_push_object(ctx);
        OutPusher<Args>::Push(ctx, obj, slots, names, std::index_sequence<I...>{});
        return 1;
      }
    } else {
      if constexpr (Info::kOut == 0) {
        PushResult<R>(ctx, target(PassSlot<std::tuple_element_t<I, Args>>(std::get<I>(slots))...));
        return 1;
      } else {
        decltype(auto) r = target(PassSlot<std::tuple_element_t<I, Args>>(std::get<I>(slots))...);
        duk_idx_t obj = duk_push_object(ctx);
        PushResult<R>(ctx, std::forward<decltype(r)>(r));
        duk_put_prop_literal(ctx, obj, "result");
        OutPusher<Args>::Push(ctx, obj, slots, names, std::index_sequence<I...>{});
        return 1;
      }
    }
  }
  (std::make_index_sequence<Info::kCount>{});
}

template <class T>
int MatchOf(duk_context* ctx, duk_idx_t idx) {
  return ScriptTraits<Bare<T>>::Match(ctx, idx);
}

template <class T>
void NoteShapes(ScriptRegistry& registry) {
  using B = Bare<T>;
  if constexpr (IsDelegateType<B>::value) registry.NoteShape(typeid(typename IsDelegateType<B>::Signature));
}

// Fills the overload's description from the parameter list Args.
template <class Args, class R, class Defs>
void Describe(Overload& o, ScriptRegistry& registry, const std::vector<std::string>& names) {
  using Info = ArgInfo<Args>;
  constexpr int kDefs = static_cast<int>(std::tuple_size_v<decltype(std::declval<Defs>().values)>);
  o.maxArgs = Info::kIn;
  o.minArgs = Info::kIn - kDefs;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          using P = std::tuple_element_t<I, Args>;
          NoteShapes<P>(registry);
          Param p;
          p.named = I < names.size();
          p.name = p.named ? names[I] : "arg" + std::to_string(I);
          p.type = &TsOf<P>;
          p.out = kIsOut<P>;
          p.isInt = std::is_integral_v<Bare<P>> && !std::is_same_v<Bare<P>, bool>;
          if (!p.out) {
            o.match.push_back(&MatchOf<P>);
            p.optional = static_cast<int>(o.match.size()) > o.minArgs;
          }
          o.params.push_back(std::move(p));
        }(),
        ...);
  }
  (std::make_index_sequence<Info::kCount>{});
  if constexpr (!std::is_void_v<R>) {
    NoteShapes<R>(registry);
    o.result = &TsOf<R>;
  }
}

template <class... X>
void ParseExtras(Extras& extras, const X&... x) {
  (
      [&] {
        if constexpr (std::is_same_v<X, ScriptNames>) extras.names = x.names;
        if constexpr (std::is_same_v<X, ScriptDoc>) extras.doc = x.text;
        if constexpr (std::is_same_v<X, ScriptParamType>) extras.types.push_back(x);
        if constexpr (std::is_same_v<X, ScriptComponentType>) extras.componentParam = x.name;
      }(),
      ...);
}

template <class... X>
auto FindDefaults(const X&... x) {
  ScriptDefaults<> none;
  auto pick = [&](const auto& self, const auto& first, const auto&... rest) {
    if constexpr (IsDefaults<Bare<decltype(first)>>::value) {
      return first;
    } else if constexpr (sizeof...(rest) > 0) {
      return self(self, rest...);
    } else {
      return none;
    }
  };
  if constexpr (sizeof...(X) == 0) {
    return none;
  } else {
    return pick(pick, x...);
  }
}

// Drops the first element of a tuple type.
template <class Tuple>
struct TailOf;
template <class H, class... T>
struct TailOf<std::tuple<H, T...>> {
  using Head = H;
  using type = std::tuple<T...>;
};

template <class T>
T* ConstructFrom(auto&&... args) {
  if constexpr (std::is_constructible_v<T, decltype(args)...>) {
    return new T(std::forward<decltype(args)>(args)...);
  } else {
    return new T{std::forward<decltype(args)>(args)...};
  }
}

}  // namespace ScriptDetail

template <class T>
class ScriptClassBuilder {
 public:
  ScriptClassBuilder(ScriptRegistry& registry, ScriptDetail::ClassInfo& info)
      : registry_(registry), info_(info) {}

  // Script wrappers of T inherit B's members; B must be registered too.
  template <class B>
  ScriptClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    info_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    info_.fromBase = [](void* p) -> void* { return static_cast<T*>(static_cast<B*>(p)); };
    return *this;
  }

  // new host.X(args): a record, or a script-owned instance (held by shared pointer).
  template <class... A, class... X>
  ScriptClassBuilder& Constructor(const X&... extras) {
    ScriptDetail::Extras ex;
    ScriptDetail::ParseExtras(ex, extras...);
    auto defs = ScriptDetail::FindDefaults(extras...);
    using Args = std::tuple<A...>;
    ScriptDetail::Overload o;
    ScriptDetail::Describe<Args, void, decltype(defs)>(o, registry_, ex.names);
    ScriptDetail::ApplyExtras(o, ex);
    const bool record = info_.kind == ScriptDetail::ClassInfo::Kind::Record;
    o.invoke = [defs, names = ex.names, record](duk_context* ctx, void*, int nargs) -> duk_ret_t {
      ScriptDetail::Invoke<Args, void>(ctx, nargs, defs, names, [&](auto&&... args) {
        std::unique_ptr<T> made(ScriptDetail::ConstructFrom<T>(std::forward<decltype(args)>(args)...));
        if (record) {
          ScriptTraits<T>::Push(ctx, *made);
        } else {
          ScriptTraits<std::shared_ptr<T>>::Push(ctx, std::shared_ptr<T>(std::move(made)));
        }
      });
      return 1;  // the new object, pushed above
    };
    info_.constructors.push_back(std::move(o));
    return *this;
  }

  // new host.X(args) answered by a host function that returns the new object (a handle or
  // pointer), for scene objects that the scene owns.
  template <class F, class... X>
  ScriptClassBuilder& Factory(F fn, const X&... extras) {
    AddOverload<false>(info_.constructors, fn, extras...);
    return *this;
  }

  template <class F, class... X>
  ScriptClassBuilder& Method(const std::string& name, F fn, const X&... extras) {
    auto& m = info_.MemberNamed(name, false, ScriptDetail::Member::Kind::Method);
    AddOverload<true>(m.overloads, fn, extras...);
    return *this;
  }

  template <class F, class... X>
  ScriptClassBuilder& StaticMethod(const std::string& name, F fn, const X&... extras) {
    auto& m = info_.MemberNamed(name, true, ScriptDetail::Member::Kind::Method);
    AddOverload<false>(m.overloads, fn, extras...);
    return *this;
  }

  // A data member: a record field (copied with the record) or an instance property.
  template <class V>
  ScriptClassBuilder& Field(const std::string& name, V T::*field,
                            ScriptAccess access = ScriptAccess::ReadWrite) {
    ScriptDetail::NoteShapes<V>(registry_);
    if (info_.kind == ScriptDetail::ClassInfo::Kind::Record) {
      ScriptDetail::RecordField f;
      f.name = name;
      f.type = &ScriptDetail::TsOf<V>;
      f.push = [field](duk_context* ctx, const void* r) {
        ScriptDetail::PushValue(ctx, static_cast<const T*>(r)->*field);
      };
      f.read = [field](duk_context* ctx, duk_idx_t idx, void* r) {
        static_cast<T*>(r)->*field = ScriptDetail::GetValue<V>(ctx, idx);
      };
      info_.fields.push_back(std::move(f));
      return *this;
    }
    auto& m = info_.MemberNamed(name, false, ScriptDetail::Member::Kind::Property);
    m.type = &ScriptDetail::TsOf<V>;
    if (access != ScriptAccess::WriteOnly) {
      m.getter = [field](duk_context* ctx, void* self) {
        ScriptDetail::PushValue(ctx, static_cast<T*>(self)->*field);
      };
    }
    if (access != ScriptAccess::ReadOnly) {
      m.setter = [field](duk_context* ctx, void* self) {
        T* object = static_cast<T*>(self);
        object->*field = ScriptDetail::SetterValue<V>(ctx);
        if constexpr (ScriptDetail::IsStdFunction<V>::value && kIsEngineObject<T>) {
          // The slot is cleared when the script's engine is disposed (an engine object's
          // handle tells whether the object still exists then).
          ScriptDetail::OwnSlot(object->*field, [ref = Ref<T>(object), field]() -> V* {
            T* live = ref.Get();
            return live ? &(live->*field) : nullptr;
          });
        }
      };
    }
    return *this;
  }

  // A static variable (delegate slots like TSBridge.CircleAction included).
  template <class V>
  ScriptClassBuilder& StaticField(const std::string& name, V* variable,
                                  ScriptAccess access = ScriptAccess::ReadWrite) {
    ScriptDetail::NoteShapes<V>(registry_);
    auto& m = info_.MemberNamed(name, true, ScriptDetail::Member::Kind::Property);
    m.type = &ScriptDetail::TsOf<V>;
    if (access != ScriptAccess::WriteOnly) {
      m.getter = [variable](duk_context* ctx, void*) { ScriptDetail::PushValue(ctx, *variable); };
    }
    if (access != ScriptAccess::ReadOnly) {
      m.setter = [variable](duk_context* ctx, void*) {
        *variable = ScriptDetail::SetterValue<V>(ctx);
        if constexpr (ScriptDetail::IsStdFunction<V>::value) {
          ScriptDetail::OwnSlot(*variable, [variable] { return variable; });
        }
      };
    }
    return *this;
  }

  // Declaration file: the property never reads null on a live object (its transform).
  ScriptClassBuilder& NeverNull(const std::string& name) {
    info_.MemberNamed(name, false, ScriptDetail::Member::Kind::Property).neverNull = true;
    return *this;
  }
  // Declaration file: a doc comment of a property ("seconds of game time").
  ScriptClassBuilder& Doc(const std::string& name, std::string text, bool isStatic = false) {
    info_.MemberNamed(name, isStatic, ScriptDetail::Member::Kind::Property).doc = std::move(text);
    return *this;
  }

  // An instance property from a getter (member function or callable taking T*) and an
  // optional setter; without a setter the property is read-only.
  template <class G, class S = std::nullptr_t>
  ScriptClassBuilder& Property(const std::string& name, G getter, S setter = nullptr) {
    auto& m = info_.MemberNamed(name, false, ScriptDetail::Member::Kind::Property);
    if constexpr (!std::is_null_pointer_v<G>) {
      using R = typename ScriptDetail::SigOf<G>::Result;
      ScriptDetail::NoteShapes<R>(registry_);
      m.type = &ScriptDetail::TsOf<R>;
      m.getter = [getter](duk_context* ctx, void* self) {
        ScriptDetail::PushResult<R>(ctx, CallOn(getter, static_cast<T*>(self)));
      };
    }
    if constexpr (!std::is_null_pointer_v<S>) {
      using Args = typename ScriptDetail::SigOf<S>::Args;
      using V = std::tuple_element_t<std::tuple_size_v<Args> - 1, Args>;
      ScriptDetail::NoteShapes<V>(registry_);
      if (m.type == nullptr) m.type = &ScriptDetail::TsOf<V>;
      m.setter = [setter](duk_context* ctx, void* self) {
        CallOn(setter, static_cast<T*>(self), ScriptDetail::SetterValue<V>(ctx));
      };
    }
    return *this;
  }

  template <class G, class S = std::nullptr_t>
  ScriptClassBuilder& StaticProperty(const std::string& name, G getter, S setter = nullptr) {
    auto& m = info_.MemberNamed(name, true, ScriptDetail::Member::Kind::Property);
    if constexpr (!std::is_null_pointer_v<G>) {
      using R = typename ScriptDetail::SigOf<G>::Result;
      ScriptDetail::NoteShapes<R>(registry_);
      m.type = &ScriptDetail::TsOf<R>;
      m.getter = [getter](duk_context* ctx, void*) { ScriptDetail::PushResult<R>(ctx, getter()); };
    }
    if constexpr (!std::is_null_pointer_v<S>) {
      using Args = typename ScriptDetail::SigOf<S>::Args;
      using V = std::tuple_element_t<0, Args>;
      ScriptDetail::NoteShapes<V>(registry_);
      if (m.type == nullptr) m.type = &ScriptDetail::TsOf<V>;
      m.setter = [setter](duk_context* ctx, void*) { setter(ScriptDetail::SetterValue<V>(ctx)); };
    }
    return *this;
  }

 private:
  // Calls a member function pointer, or a callable whose first parameter is the object.
  template <class F, class... A>
  static decltype(auto) CallOn(const F& f, T* self, A&&... args) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      return (self->*f)(std::forward<A>(args)...);
    } else {
      using First = typename ScriptDetail::TailOf<typename ScriptDetail::SigOf<F>::Args>::Head;
      if constexpr (std::is_pointer_v<First>) {
        return f(self, std::forward<A>(args)...);
      } else {
        return f(*self, std::forward<A>(args)...);
      }
    }
  }

  template <bool kInstance, class F, class... X>
  void AddOverload(std::vector<ScriptDetail::Overload>& list, F fn, const X&... extras) {
    using Sig = ScriptDetail::SigOf<F>;
    using R = typename Sig::Result;
    ScriptDetail::Extras ex;
    ScriptDetail::ParseExtras(ex, extras...);
    auto defs = ScriptDetail::FindDefaults(extras...);
    using Defs = decltype(defs);
    ScriptDetail::Overload o;
    if constexpr (std::is_member_function_pointer_v<F>) {
      using Args = typename Sig::Args;
      ScriptDetail::Describe<Args, R, Defs>(o, registry_, ex.names);
      o.invoke = [fn, defs, names = ex.names](duk_context* ctx, void* self, int nargs) -> duk_ret_t {
        T* obj = static_cast<T*>(self);
        return ScriptDetail::Invoke<Args, R>(ctx, nargs, defs, names, [&](auto&&... a) -> R {
          return (obj->*fn)(std::forward<decltype(a)>(a)...);
        });
      };
      writesBack_ = !Sig::kConst;
    } else if constexpr (kInstance) {
      using Args = typename ScriptDetail::TailOf<typename Sig::Args>::type;
      using First = typename ScriptDetail::TailOf<typename Sig::Args>::Head;
      ScriptDetail::Describe<Args, R, Defs>(o, registry_, ex.names);
      o.invoke = [fn, defs, names = ex.names](duk_context* ctx, void* self, int nargs) -> duk_ret_t {
        T* obj = static_cast<T*>(self);
        return ScriptDetail::Invoke<Args, R>(ctx, nargs, defs, names, [&](auto&&... a) -> R {
          if constexpr (std::is_pointer_v<First>) {
            return fn(obj, std::forward<decltype(a)>(a)...);
          } else {
            return fn(*obj, std::forward<decltype(a)>(a)...);
          }
        });
      };
      writesBack_ = !std::is_const_v<std::remove_pointer_t<std::remove_reference_t<First>>>;
    } else {
      using Args = typename Sig::Args;
      ScriptDetail::Describe<Args, R, Defs>(o, registry_, ex.names);
      o.invoke = [fn, defs, names = ex.names](duk_context* ctx, void*, int nargs) -> duk_ret_t {
        return ScriptDetail::Invoke<Args, R>(
            ctx, nargs, defs, names, [&](auto&&... a) -> R { return fn(std::forward<decltype(a)>(a)...); });
      };
    }
    o.writesBack = kInstance && writesBack_;
    ScriptDetail::ApplyExtras(o, ex);
    list.push_back(std::move(o));
  }

  ScriptRegistry& registry_;
  ScriptDetail::ClassInfo& info_;
  bool writesBack_ = false;
};

template <class E>
class ScriptEnumBuilder {
 public:
  explicit ScriptEnumBuilder(ScriptDetail::ClassInfo& info) : info_(info) {}
  ScriptEnumBuilder& Value(const std::string& name, E value) {
    info_.values.emplace_back(name, static_cast<int64_t>(value));
    return *this;
  }

 private:
  ScriptDetail::ClassInfo& info_;
};

template <class T>
ScriptClassBuilder<T> ScriptRegistry::Class(const std::string& path) {
  auto& info = Add(ScriptDetail::ClassInfo::Kind::Class, path, typeid(T), ScriptDetail::TypeId<T>());
  if constexpr (std::is_polymorphic_v<T>) {
    info.dynamicType = [](const void* p) -> const std::type_info& {
      return typeid(*static_cast<const T*>(p));
    };
  }
  if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Engine::Object, T>) {
    info.fromObject = [](void* o) -> void* { return dynamic_cast<T*>(static_cast<Engine::Object*>(o)); };
  }
  return ScriptClassBuilder<T>(*this, info);
}

template <class T>
ScriptClassBuilder<T> ScriptRegistry::Record(const std::string& path) {
  static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>);
  auto& info = Add(ScriptDetail::ClassInfo::Kind::Record, path, typeid(T), ScriptDetail::TypeId<T>());
  info.newRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  return ScriptClassBuilder<T>(*this, info);
}

template <class E>
ScriptEnumBuilder<E> ScriptRegistry::Enum(const std::string& path) {
  static_assert(std::is_enum_v<E>);
  auto& info = Add(ScriptDetail::ClassInfo::Kind::Enum, path, typeid(E), ScriptDetail::TypeId<E>());
  return ScriptEnumBuilder<E>(info);
}

}  // namespace Engine
