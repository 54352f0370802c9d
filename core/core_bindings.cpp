// The script-visible members of the core framework. The typed observable and persistent values
// are bound by their concrete class names; each typed class also carries the by-name registry
// of its value type. A script function observes under its own identity, so removing the same
// function finds it again.
#include "core/core_bindings.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base_manager.h"
#include "core/core_interface_bindings.h"
#include "core/core_vector_bindings.h"
#include "core/engine_object_extension.h"
#include "core/observable_properties.h"
#include "core/persistent_properties.h"
#include "core/scene_object_util.h"
#include "core/string_extension.h"
#include "core/timer.h"
#include "persistence/script_value_traits.h"
#include "platform/assets/asset_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/script/script_registry.h"

using Engine::Defaults;
using Engine::Delegate;
using Engine::ScriptNames;
using Engine::ScriptValue;
using Text = std::string;

namespace {

// The observer id of a script function: kept on the function itself, so every engine and
// every property sees the same function under the same id.
Orvo::ObserverId ObserverIdOf(const ScriptValue& fn) {
  // Ids start at 1 because 0 means "no id yet" below. They count upwards while the ids ChangeEvent
  // makes itself count down from the top of the range, so script and host observers do not
  // collide. One counter serves every value type.
  static uint64_t next = 1;
  duk_context* ctx = fn.Context();
  // Checked before anything is pushed, so the throw leaves the script stack as it was.
  if (ctx == nullptr || !fn.IsFunction()) throw Engine::ArgumentError("an observer must be a function");
  fn.Push(ctx);
  // A function seen for the first time has no such property; the lookup then pushes undefined,
  // which reads as id 0. The hidden symbol keeps the id out of reach of ordinary script code.
  duk_get_prop_literal(ctx, -1, DUK_HIDDEN_SYMBOL("observerId"));
  uint64_t id = duk_is_number(ctx, -1) ? static_cast<uint64_t>(duk_get_number(ctx, -1)) : 0;
  duk_pop(ctx);
  if (id == 0) {
    // Removal comes through here too, so a function that never observed anything also receives an
    // id, which then matches no listener.
    id = next++;
    duk_push_number(ctx, static_cast<double>(id));
    // The new number lies on top of the function, which is therefore at -2; storing the property
    // pops the number again.
    duk_put_prop_literal(ctx, -2, DUK_HIDDEN_SYMBOL("observerId"));
  }
  // Removes the function itself, leaving the stack balanced on both paths.
  duk_pop(ctx);
  return Orvo::ObserverId{id};
}

// An observer's script error stops the notification and reaches the writer of the value; its
// text names the property observed.
template <class T>
std::function<void(const T&)> ObserverOf(const ScriptValue& fn, std::string name) {
  // The closure holds the script function, and so keeps it alive for as long as the listener stays
  // registered. The name is captured by value because the callback runs long after the registering
  // call has returned.
  return [fn, name = std::move(name)](const T& value) {
    // Lives for the duration of the call, so an error raised inside the observer is reported with
    // this place.
    Engine::ScriptCallSite site("in an observer of ", name);
    fn.CallOrThrow<void>(value);
  };
}

// Observes property under the function's id; the observer leaves when the script's engine
// is disposed. Each call makes its own script value, so the watch ends when this observer
// is removed.
template <class T>
void AddScriptObserver(const std::shared_ptr<Orvo::ObservableProperty<T>>& property, const ScriptValue& fn,
                       std::string name) {
  // Taken first: a value that is not a function throws here, before any listener or clean-up has
  // been registered.
  Orvo::ObserverId id = ObserverIdOf(fn);
  ScriptValue held = fn;
  // Only a weak hold on the script value, so watching for its end does not itself keep the
  // function alive.
  std::weak_ptr<const void> life = held.Lifetime();
  property->AddObserver(id, ObserverOf<T>(held, std::move(name)));
  // The clean-up captures a weak pointer and the id, never the property itself. A property that
  // died earlier is simply skipped, and one that outlives the script engine loses the observer
  // that would otherwise call into it.
  Engine::OwnByCaller(life, [weak = std::weak_ptr<Orvo::ObservableProperty<T>>(property), id] {
    if (auto p = weak.lock()) p->RemoveObserver(id);
  });
}

// A global name a script registered is released when the script's engine is disposed, so a
// later engine starts without it.
template <class T>
void OwnGlobalName(const std::shared_ptr<Orvo::ObservableProperty<T>>& property, const std::string& name) {
  using Base = Orvo::ObservableProperty<T>;
  // Registration can lose to a property that already holds the name. This one then has no claim on
  // it, and releasing the name at disposal would take it away from its real holder.
  if (!property || Base::GetGlobal(name) != property) return;
  Engine::OwnByCaller(property, [name, weak = std::weak_ptr<Base>(property)] {
    // The property is passed along with the name, so that the release is tied to this object and
    // not just to the text of the name.
    if (auto p = weak.lock()) Base::Unregister(name, p.get());
  });
}

// The declared type of an observer of T values.
template <class T>
std::string ObserverTs(const Engine::ScriptRegistry& r) {
  // If T's script type is number, this gives "(value: number) => void". It is handed to the
  // bindings by address and looks the type name up in the registry it is called with.
  return "(value: " + Engine::ScriptDetail::TsOf<T>(r) + ") => void";
}

// Instance members of a typed property class P; the persistent classes inherit them.
template <class P, class Builder>
void BindPropertyMembers(Builder& b) {
  using T = typename P::ValueType;
  using Base = Orvo::ObservableProperty<T>;
  // The Value setter goes through the property's own setter, so script writes take the same path
  // as host writes. Equals is bound three times: for a plain value, for a property of the same
  // class, and last for anything else, which is simply unequal. The property form casts to the
  // base to select the base class's comparison.
  b.Property("Name", [](P* p) { return p->Name; })
      .Property(
          "Value", [](P* p) -> T { return p->Value(); }, [](P* p, T v) { p->Value(std::move(v)); })
      .Method(
          "Equals", [](P* p, T other) { return p->Equals(other); }, ScriptNames{"other"})
      .Method(
          "Equals", [](P* p, P* other) { return p->Equals(static_cast<const Base*>(other)); },
          ScriptNames{"obj"})
      .Method(
          "Equals", [](P*, ScriptValue) { return false; }, ScriptNames{"obj"})
      .Method("GetHashCode", [](P* p) { return p->GetHashCode(); })
      .Method(
          "AddObserver",
          [](P* p, ScriptValue fn) {
            // The property must already be owned by a shared pointer, as those made by the
            // factories are; otherwise shared_from_this throws. The name is copied now, so error
            // texts keep the name the property had when the observer joined.
            AddScriptObserver<T>(std::static_pointer_cast<Base>(p->shared_from_this()), fn, p->Name);
          },
          ScriptNames{"observer"}, Engine::ScriptParamType{"observer", &ObserverTs<T>})
      .Method(
          "RemoveObserver", [](P* p, ScriptValue fn) { p->RemoveObserver(ObserverIdOf(fn)); },
          ScriptNames{"observer"}, Engine::ScriptParamType{"observer", &ObserverTs<T>})
      .Method("RemoveAllObservers", [](P* p) { p->RemoveAllObservers(); });
}

// The by-name registry of the value type. Script classes do not inherit statics, so each
// class carries it.
template <class Typed, class Builder>
void BindRegistry(Builder& b) {
  using T = typename Typed::ValueType;
  using Base = Orvo::ObservableProperty<T>;
  // All these functions act on static state of the base for T, so the observable and persistent
  // classes of one value type share a single registry: a name registered through
  // IntPersistentProperty is found through IntObservableProperty.
  const ScriptNames name{"name"};
  // Most entries pass straight through to the base. GetGlobal also casts to Typed, so a registered
  // property of an unrelated class with the same value type comes back as null.
  b.StaticMethod(
       "IsRegistered", [](Text n) { return Base::IsRegistered(n); }, name)
      .StaticMethod(
          "Register",
          [](Text n, std::shared_ptr<Typed> p) {
            // A refused registration returns before any clean-up is attached, since there is no
            // name to release.
            if (!Base::Register(n, p)) return false;
            OwnGlobalName<T>(p, n);
            return true;
          },
          ScriptNames{"name", "property"})
      .StaticMethod(
          "Unregister", [](Text n) { return Base::Unregister(n); }, name)
      .StaticMethod("UnregisterAll", [] { Base::UnregisterAll(); })
      .StaticMethod(
          "GetGlobal", [](Text n) { return std::dynamic_pointer_cast<Typed>(Base::GetGlobal(n)); }, name)
      .StaticMethod(
          "GetValue", [](Text n) { return Base::GetValue(n); }, name)
      .StaticMethod(
          "SetValue", [](Text n, T v) { return Base::SetValue(n, std::move(v)); },
          ScriptNames{"name", "value"})
      .StaticMethod(
          "AddObserver",
          [](Text n, ScriptValue fn) {
            // The name is resolved once, at this moment. The observer belongs to the property
            // found, and does not move if the name is later given to another one.
            auto property = Base::GetGlobal(n);
            // An unknown name gives false before the function is examined, so a bad observer
            // argument goes unreported here. RemoveObserver works out the function's id first and
            // throws even when the name is unknown.
            if (!property) return false;
            // Error texts use the name the script asked for, not the property's own Name field.
            AddScriptObserver<T>(property, fn, n);
            return true;
          },
          ScriptNames{"name", "observer"}, Engine::ScriptParamType{"observer", &ObserverTs<T>})
      .StaticMethod(
          "RemoveObserver", [](Text n, ScriptValue fn) { return Base::RemoveObserver(n, ObserverIdOf(fn)); },
          ScriptNames{"name", "observer"}, Engine::ScriptParamType{"observer", &ObserverTs<T>})
      .StaticMethod(
          "RemoveAllObservers", [](Text n) { return Base::RemoveAllObservers(n); }, name);
}

// new host.Orvo.IntObservableProperty(value, name, global).
template <class P>
void BindObservable(Engine::ScriptRegistry& r, const std::string& name,
                    typename P::ValueType zero = typename P::ValueType{}) {
  using T = typename P::ValueType;
  auto b = r.Class<P>("Orvo." + name);
  // All three arguments have defaults, so a bare construction gives the zero value, an empty name
  // and no global registration.
  b.Factory(
      [](T value, Text n, bool global) {
        // The value is moved because it is not needed again; the name is copied because the
        // clean-up below still uses it.
        auto property = P::Create(std::move(value), n, global);
        // Only a global property has a name to give back. OwnGlobalName then checks that the
        // registration really succeeded.
        if (global) OwnGlobalName<T>(property, n);
        return property;
      },
      ScriptNames{"value", "name", "global"}, Defaults(std::move(zero), Text(), false));
  BindPropertyMembers<P>(b);
  BindRegistry<P>(b);
}

// new host.Orvo.IntPersistentProperty(name, defaultValue, global).
template <class P, class Typed>
void BindPersistent(Engine::ScriptRegistry& r, const std::string& name,
                    typename P::ValueType zero = typename P::ValueType{}) {
  using T = typename P::ValueType;
  auto b = r.Class<P>("Orvo." + name);
  // The instance members come from Typed, so only construction and the statics are added here.
  // There are two defaults for three parameters, and they fill from the end: the name is required.
  b.template Base<Typed>().Factory(
      [](Text n, T value, bool global) {
        auto property = P::Create(n, std::move(value), global);
        if (global) OwnGlobalName<T>(property, n);
        return property;
      },
      ScriptNames{"name", "defaultValue", "global"}, Defaults(std::move(zero), false));
  // Uses Typed rather than P, so that through a persistent class a script can also register and
  // fetch plain observable properties of the same value type.
  BindRegistry<Typed>(b);
}

template <class E>
void BindChangeEvent(Engine::ScriptRegistry& r, const std::string& name) {
  // Scripts can construct the event, but no listener members are bound on it here.
  r.Class<E>("Orvo." + name).template Constructor<>();
}

// The order matters in two places: the event classes hang below the observable classes by name,
// and the persistent classes take the observable ones as their base, so the observable classes
// come first.
void RegisterProperties(Engine::ScriptRegistry& r) {
  using namespace Orvo;
  // The asset bindings may have registered sprites already, with the same members.
  if (r.Find(typeid(Engine::Sprite)) == nullptr) {
    r.Class<Engine::Sprite>("Engine.Sprite")
        .Property("name", [](Engine::Sprite* s) { return s->name(); })
        .Property("path", [](Engine::Sprite* s) { return s->path(); });
  }
  // Text values are optional strings, whose own default is no string at all. Passing this as the
  // zero makes an omitted argument an empty text instead of null, for the observable and the
  // persistent class alike.
  const std::optional<std::string> emptyText = std::string();
  BindObservable<BoolObservableProperty>(r, "BoolObservableProperty");
  BindObservable<IntObservableProperty>(r, "IntObservableProperty");
  BindObservable<LongObservableProperty>(r, "LongObservableProperty");
  BindObservable<FloatObservableProperty>(r, "FloatObservableProperty");
  BindObservable<DoubleObservableProperty>(r, "DoubleObservableProperty");
  BindObservable<StringObservableProperty>(r, "StringObservableProperty", emptyText);
  BindObservable<SpriteObservableProperty>(r, "SpriteObservableProperty");
  BindObservable<DateTimeObservableProperty>(r, "DateTimeObservableProperty");
  BindObservable<TimeSpanObservableProperty>(r, "TimeSpanObservableProperty");
  BindObservable<Vector2ObservableProperty>(r, "Vector2ObservableProperty");
  BindObservable<Vector3ObservableProperty>(r, "Vector3ObservableProperty");
  BindObservable<Vector4ObservableProperty>(r, "Vector4ObservableProperty");
  BindObservable<QuaternionObservableProperty>(r, "QuaternionObservableProperty");
  BindObservable<ColorObservableProperty>(r, "ColorObservableProperty");
  BindObservable<Color32ObservableProperty>(r, "Color32ObservableProperty");
  BindObservable<RectObservableProperty>(r, "RectObservableProperty");
  BindObservable<RectIntObservableProperty>(r, "RectIntObservableProperty");
  BindObservable<BoundsObservableProperty>(r, "BoundsObservableProperty");
  BindObservable<BoundsIntObservableProperty>(r, "BoundsIntObservableProperty");
  BindObservable<Vector2IntObservableProperty>(r, "Vector2IntObservableProperty");
  BindObservable<Vector3IntObservableProperty>(r, "Vector3IntObservableProperty");
  BindObservable<RangeIntObservableProperty>(r, "RangeIntObservableProperty");

  // Each typed class's own change-event class, which scripts can construct; after the classes,
  // since each is reached through its class (host.Orvo.IntObservableProperty.IntValueChangeEvent).
  BindChangeEvent<BoolObservableProperty::BoolValueChangeEvent>(
      r, "BoolObservableProperty.BoolValueChangeEvent");
  // The dotted name places the event class inside the class registered above under the part before
  // the dot, so the two spellings must stay the same.
  BindChangeEvent<IntObservableProperty::IntValueChangeEvent>(r, "IntObservableProperty.IntValueChangeEvent");
  BindChangeEvent<LongObservableProperty::LongValueChangeEvent>(
      r, "LongObservableProperty.LongValueChangeEvent");
  BindChangeEvent<FloatObservableProperty::FloatValueChangeEvent>(
      r, "FloatObservableProperty.FloatValueChangeEvent");
  BindChangeEvent<DoubleObservableProperty::DoubleValueChangeEvent>(
      r, "DoubleObservableProperty.DoubleValueChangeEvent");
  BindChangeEvent<StringObservableProperty::StringValueChangeEvent>(
      r, "StringObservableProperty.StringValueChangeEvent");
  BindChangeEvent<SpriteObservableProperty::SpriteValueChangeEvent>(
      r, "SpriteObservableProperty.SpriteValueChangeEvent");
  BindChangeEvent<DateTimeObservableProperty::DateTimeValueChangeEvent>(
      r, "DateTimeObservableProperty.DateTimeValueChangeEvent");
  BindChangeEvent<TimeSpanObservableProperty::TimeSpanValueChangeEvent>(
      r, "TimeSpanObservableProperty.TimeSpanValueChangeEvent");
  BindChangeEvent<Vector2ObservableProperty::Vector2ValueChangeEvent>(
      r, "Vector2ObservableProperty.Vector2ValueChangeEvent");
  BindChangeEvent<Vector3ObservableProperty::Vector3ValueChangeEvent>(
      r, "Vector3ObservableProperty.Vector3ValueChangeEvent");
  BindChangeEvent<Vector4ObservableProperty::Vector4ValueChangeEvent>(
      r, "Vector4ObservableProperty.Vector4ValueChangeEvent");
  BindChangeEvent<QuaternionObservableProperty::QuaternionValueChangeEvent>(
      r, "QuaternionObservableProperty.QuaternionValueChangeEvent");
  BindChangeEvent<ColorObservableProperty::ColorValueChangeEvent>(
      r, "ColorObservableProperty.ColorValueChangeEvent");
  BindChangeEvent<Color32ObservableProperty::Color32ValueChangeEvent>(
      r, "Color32ObservableProperty.Color32ValueChangeEvent");
  BindChangeEvent<RectObservableProperty::RectValueChangeEvent>(
      r, "RectObservableProperty.RectValueChangeEvent");
  BindChangeEvent<RectIntObservableProperty::RectIntValueChangeEvent>(
      r, "RectIntObservableProperty.RectIntValueChangeEvent");
  BindChangeEvent<BoundsObservableProperty::BoundsValueChangeEvent>(
      r, "BoundsObservableProperty.BoundsValueChangeEvent");
  BindChangeEvent<BoundsIntObservableProperty::BoundsIntValueChangeEvent>(
      r, "BoundsIntObservableProperty.BoundsIntValueChangeEvent");
  BindChangeEvent<Vector2IntObservableProperty::Vector2IntValueChangeEvent>(
      r, "Vector2IntObservableProperty.Vector2IntValueChangeEvent");
  BindChangeEvent<Vector3IntObservableProperty::Vector3IntValueChangeEvent>(
      r, "Vector3IntObservableProperty.Vector3IntValueChangeEvent");
  BindChangeEvent<RangeIntObservableProperty::RangeIntValueChangeEvent>(
      r, "RangeIntObservableProperty.RangeIntValueChangeEvent");

  // Both classes of a pair must have the same value type, because the second supplies the base
  // members and the registry. Sprites, Vector4, quaternions, Color32, RangeInt and the integer
  // vectors, rectangles and bounds are bound as observable only.
  BindPersistent<BoolPersistentProperty, BoolObservableProperty>(r, "BoolPersistentProperty");
  BindPersistent<IntPersistentProperty, IntObservableProperty>(r, "IntPersistentProperty");
  BindPersistent<LongPersistentProperty, LongObservableProperty>(r, "LongPersistentProperty");
  BindPersistent<FloatPersistentProperty, FloatObservableProperty>(r, "FloatPersistentProperty");
  BindPersistent<DoublePersistentProperty, DoubleObservableProperty>(r, "DoublePersistentProperty");
  BindPersistent<StringPersistentProperty, StringObservableProperty>(r, "StringPersistentProperty",
                                                                     emptyText);
  BindPersistent<DateTimePersistentProperty, DateTimeObservableProperty>(r, "DateTimePersistentProperty");
  BindPersistent<TimeSpanPersistentProperty, TimeSpanObservableProperty>(r, "TimeSpanPersistentProperty");
  BindPersistent<Vector2PersistentProperty, Vector2ObservableProperty>(r, "Vector2PersistentProperty");
  BindPersistent<Vector3PersistentProperty, Vector3ObservableProperty>(r, "Vector3PersistentProperty");
  BindPersistent<ColorPersistentProperty, ColorObservableProperty>(r, "ColorPersistentProperty");
  BindPersistent<RectPersistentProperty, RectObservableProperty>(r, "RectPersistentProperty");
  BindPersistent<BoundsPersistentProperty, BoundsObservableProperty>(r, "BoundsPersistentProperty");
}

// A script's timer is cancelled when the script's engine is disposed.
std::shared_ptr<Template::Timer> OwnTimer(std::shared_ptr<Template::Timer> timer) {
  // The clean-up holds the timer weakly, so a timer that has already ended can be freed before the
  // engine goes. One still running must be cancelled, because its callbacks are functions of the
  // engine being disposed.
  Engine::OwnByCaller(timer, [weak = std::weak_ptr<Template::Timer>(timer)] {
    if (auto t = weak.lock()) t->Cancel();
  });
  // Handed back so that a registration can be wrapped in one expression and still return the
  // handle to the script.
  return timer;
}

void RegisterTimers(Engine::ScriptRegistry& r) {
  using Template::Timer;
  using Callback = Timer::Callback;
  using Update = Timer::UpdateCallback;
  using Handle = std::shared_ptr<Timer>;
  // Cancel, Pause and Resume exist both as statics taking a handle and as instance methods. Both
  // forms are bound through lambdas, since the address of an overloaded name would be ambiguous.
  // In Register the five defaults cover the last five parameters, leaving duration and onComplete
  // required.
  r.Class<Timer>("Template.Timer")
      .StaticMethod(
          "Register",
          [](float duration, Callback onComplete, Update onUpdate, bool isLooped, bool useRealTime,
             Engine::Component* owner, float startingValue) {
            // The owner may be null, which is its default; such a timer belongs to no component
            // but is still cancelled together with the script engine.
            return OwnTimer(Timer::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped,
                                            useRealTime, owner, startingValue));
          },
          ScriptNames{"duration", "onComplete", "onUpdate", "isLooped", "useRealTime", "autoDestroyOwner",
                      "startingValue"},
          Engine::ScriptDoc{"duration: seconds, of game time or with useRealTime of real time; onUpdate gets "
                            "the seconds elapsed."},
          Defaults(Update(), false, false, static_cast<Engine::Component*>(nullptr), 0.0f))
      .StaticMethod(
          "Cancel", [](Handle t) { Timer::Cancel(t); }, ScriptNames{"timer"})
      .StaticMethod(
          "Pause", [](Handle t) { Timer::Pause(t); }, ScriptNames{"timer"})
      .StaticMethod(
          "Resume", [](Handle t) { Timer::Resume(t); }, ScriptNames{"timer"})
      .StaticMethod("CancelAllRegisteredTimers", [] { Timer::CancelAllRegisteredTimers(); })
      .Field("duration", &Timer::duration)
      .Field("isLooped", &Timer::isLooped)
      .Field("timeScale", &Timer::timeScale)
      .Property("isCompleted", &Timer::isCompleted)
      .Property("usesRealTime", &Timer::usesRealTime)
      .Property("isPaused", &Timer::isPaused)
      .Property("isCancelled", &Timer::isCancelled)
      .Property("isDone", &Timer::isDone)
      .Method(
          "Cancel", [](Timer* t, bool complete) { t->Cancel(complete); }, ScriptNames{"complete"},
          Defaults(false))
      .Method("SkipCurrentLoop", &Timer::SkipCurrentLoop)
      .Method("Pause", [](Timer* t) { t->Pause(); })
      .Method("Resume", [](Timer* t) { t->Resume(); })
      .Method("GetTimeElapsed", &Timer::GetTimeElapsed)
      .Method("GetTimeRemaining", &Timer::GetTimeRemaining)
      .Method("GetRatioComplete", &Timer::GetRatioComplete)
      .Method("GetRatioRemaining", &Timer::GetRatioRemaining);

  // Unlike Timer.Register, this returns nothing, so the script gets no handle to pause or cancel
  // the timer with.
  r.Class<Template::TimerExtensions>("Template.TimerExtensions")
      .StaticMethod(
          "AttachTimer",
          [](Engine::Component* behaviour, float duration, Callback onComplete, Update onUpdate,
             bool isLooped, bool useRealTime) {
            // Register accepts a null owner, so without this check a missing component would
            // quietly produce an unattached timer.
            if (behaviour == nullptr) throw Engine::ArgumentError("AttachTimer needs a live component");
            // The component-bound form, keeping the timer so the engine can cancel it.
            OwnTimer(Timer::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped,
                                     useRealTime, behaviour, 0));
          },
          ScriptNames{"behaviour", "duration", "onComplete", "onUpdate", "isLooped", "useRealTime"},
          Defaults(Update(), false, false));
}

// Try-style conversion for scripts: the script passes the starting value and gets
// {result, to} back; on failure `to` is the starting value. A script value carries no C++
// type, so each target type has its own name.
template <class T, class B>
void TryConversion(B& b, const std::string& name, bool (*convert)(const StringExtension::Text&, T&),
                   T zero = T{}) {
  // The function pointer's type contains T, which is how the right overload of ConvertTo is chosen
  // at each call below. The name "to" appears twice in the list: once for the starting value
  // passed in and once for the result handed out.
  b.StaticMethod(
      name,
      [convert](StringExtension::Text from, T start, T& to) {
        // Written before the conversion runs, so that a converter which fails without touching its
        // target leaves the starting value there: "abc" to an integer with start 7 gives false and
        // 7.
        to = std::move(start);
        return convert(from, to);
      },
      ScriptNames{"from", "to", "to"}, Defaults(std::move(zero)));
}

void RegisterStrings(Engine::ScriptRegistry& r) {
  using S = StringExtension;
  using Engine::Color;
  using Engine::DateTime;
  using Engine::TimeSpan;
  using Engine::Vector2;
  using Engine::Vector3;
  auto b = r.Class<S>("StringExtension");
  TryConversion<bool>(b, "ConvertToBool", &S::ConvertTo);
  TryConversion<int32_t>(b, "ConvertToInt", &S::ConvertTo);
  TryConversion<float>(b, "ConvertToFloat", &S::ConvertTo);
  TryConversion<int64_t>(b, "ConvertToLong", &S::ConvertTo);
  TryConversion<double>(b, "ConvertToDouble", &S::ConvertTo);
  // The zero colour is spelled out with all four channels at 0, alpha included, instead of relying
  // on what a default-constructed Color holds.
  TryConversion<Color>(b, "ConvertToColor", &S::ConvertTo, Color(0, 0, 0, 0));
  TryConversion<Vector2>(b, "ConvertToVector2", &S::ConvertTo);
  TryConversion<Vector3>(b, "ConvertToVector3", &S::ConvertTo);
  TryConversion<DateTime>(b, "ConvertToDateTime", &S::ConvertTo);
  TryConversion<TimeSpan>(b, "ConvertToTimeSpan", &S::ConvertTo);
  // A separate parser behind the same wrapper, so its failures are reported in the same way.
  TryConversion<Color>(b, "HexConvertTo", &S::HexConvertTo, Color(0, 0, 0, 0));

  // These forms return the value alone, with no success flag. A script that must tell unreadable
  // text from a genuine 0 needs the ConvertTo forms above.
  const ScriptNames names{"from", "fallback"};
  // Each default is written in the exact type of its fallback parameter, as in int32_t{0} against
  // int64_t{0}. AddColorTag takes its colour as an optional, so a script may pass null for it.
  b.StaticMethod("ToBool", &S::ToBool, names, Defaults(false))
      .StaticMethod("ToInt", &S::ToInt, names, Defaults(int32_t{0}))
      .StaticMethod("ToFloat", &S::ToFloat, names, Defaults(0.0f))
      .StaticMethod("ToLong", &S::ToLong, names, Defaults(int64_t{0}))
      .StaticMethod("ToDouble", &S::ToDouble, names, Defaults(0.0))
      .StaticMethod("ToColor", &S::ToColor, names, Defaults(Color(0, 0, 0, 0)))
      .StaticMethod("ToVector2", &S::ToVector2, names, Defaults(Vector2()))
      .StaticMethod("ToVector3", &S::ToVector3, names, Defaults(Vector3()))
      .StaticMethod("ToDateTime", &S::ToDateTime, names, Defaults(DateTime()))
      .StaticMethod("ToTimeSpan", &S::ToTimeSpan, names, Defaults(TimeSpan()))
      .StaticMethod(
          "RemoveSceneObjectCloneString", [](Text from) { return S::RemoveSceneObjectCloneString(from); },
          ScriptNames{"from"})
      .StaticMethod(
          "AddColorTag", [](Text text, std::optional<Text> color) { return S::AddColorTag(text, color); },
          ScriptNames{"text", "colorName"});
}

void RegisterScene(Engine::ScriptRegistry& r) {
  r.Class<Template::SceneObjectUtil>("Template.SceneObjectUtil")
      .Constructor<>()
      .StaticMethod(
          "FindSceneObject", [](Text path) { return Template::SceneObjectUtil::FindSceneObject(path); },
          ScriptNames{"path"});
  // Takes a plain object pointer, so that a null argument reaches the test itself.
  r.Class<Template::EngineObjectExtension>("Template.EngineObjectExtension")
      .StaticMethod(
          "IsNull", [](Engine::Object* target) { return Template::EngineObjectExtension::IsNull(target); },
          ScriptNames{"target"});
  // The interface is abstract, so no constructor is bound; scripts can only use managers handed to
  // them. The calls are virtual: for a manager built on BaseManager, Init publishes it as the
  // current instance and Remove clears that again.
  r.Class<GameLogic::IManager>("GameLogic.IManager")
      .Method("Init", &GameLogic::IManager::Init)
      .Method("Remove", &GameLogic::IManager::Remove);
}

}  // namespace

// Declares the core framework's script classes in one registry. The sprite check inside
// RegisterProperties sees only what was registered before this call, so asset bindings that
// declare the same class belong ahead of it.
void RegisterCoreBindings(Engine::ScriptRegistry& registry) {
  RegisterProperties(registry);
  RegisterTimers(registry);
  RegisterStrings(registry);
  RegisterScene(registry);
  RegisterCoreVectorBindings(registry);
  RegisterCoreInterfaceBindings(registry);
}
