/*
 * Describes the engine's C++ types to the script registry, so that scripts can use them under
 * "Engine." names. RegisterEngineBindings is the way in: it registers the value types, then the
 * scene objects, then the static facades, and finally the interface bindings. Each registration
 * chains calls that pair a script name with a member pointer or a small lambda. Lambdas are used
 * where a call needs fixed arguments, a null check or a conversion, such as the one TextOf makes
 * for log messages.
 */
#include "platform/script/engine_bindings.h"

#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/playable_asset.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/math/bounds.h"
#include "platform/math/bounds_int.h"
#include "platform/math/color.h"
#include "platform/math/color32.h"
#include "platform/math/quaternion.h"
#include "platform/math/range_int.h"
#include "platform/math/rect.h"
#include "platform/math/rect_int.h"
#include "platform/math/vector2.h"
#include "platform/math/vector2_int.h"
#include "platform/math/vector3.h"
#include "platform/math/vector3_int.h"
#include "platform/math/vector4.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_registry.h"

namespace Engine {
namespace {

// Text of any script value as String(value) gives it, so Debug.Log takes numbers and objects
// as the scripts' own console does.
std::string TextOf(const ScriptValue& value) {
  // A value without a context has nothing to convert it, so it gets the text that JavaScript gives
  // for undefined.
  duk_context* ctx = value.Context();
  if (ctx == nullptr) return "undefined";
  // The value goes on top of the Duktape stack, is turned into a string in place at index -1, and
  // is copied out before the pop. The pop leaves the stack at the height it had on entry; without
  // it each logged message would leave one entry behind.
  value.Push(ctx);
  duk_safe_to_string(ctx, -1);  // a throwing toString gives the error's text, never a throw
  std::string text = ScriptText::Get(ctx, -1);
  duk_pop(ctx);
  return text;
}

// The math types are registered as records. Field exposes a stored member by its pointer, while
// Property exposes something a function computes. ScriptNames lists parameter names in the order
// of the C++ parameters, so the two must be changed together.
void RegisterValues(ScriptRegistry& r) {
  // The cast on ToString picks the overload without arguments, since the bare name would be
  // ambiguous. Constants such as zero are values, so a lambda supplies the getter, and with no
  // setter given they are read-only properties.
  r.Record<Vector2>("Engine.Vector2")
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Constructor<>()
      .Constructor<float, float>(ScriptNames{"x", "y"})
      .Property("magnitude", &Vector2::magnitude)
      .Property("sqrMagnitude", &Vector2::sqrMagnitude)
      .Property("normalized", &Vector2::normalized)
      .Method("ToString", static_cast<std::string (Vector2::*)() const>(&Vector2::ToString))
      .StaticMethod("Distance", &Vector2::Distance, ScriptNames{"a", "b"})
      .StaticMethod("Dot", &Vector2::Dot, ScriptNames{"a", "b"})
      .StaticMethod("Lerp", &Vector2::Lerp, ScriptNames{"a", "b", "t"})
      .StaticProperty("zero", [] { return Vector2::zero; })
      .StaticProperty("one", [] { return Vector2::one; });

  // Three constructors are offered, told apart by their number of arguments: none, x and y, or x,
  // y and z. MoveTowards takes its step limit last, as maxDistanceDelta.
  r.Record<Vector3>("Engine.Vector3")
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Constructor<>()
      .Constructor<float, float>(ScriptNames{"x", "y"})
      .Constructor<float, float, float>(ScriptNames{"x", "y", "z"})
      .Property("magnitude", &Vector3::magnitude)
      .Property("sqrMagnitude", &Vector3::sqrMagnitude)
      .Property("normalized", [](const Vector3& v) { return v.normalized(); })
      .Method("ToString", static_cast<std::string (Vector3::*)() const>(&Vector3::ToString))
      .StaticMethod("Distance", &Vector3::Distance, ScriptNames{"a", "b"})
      .StaticMethod("Dot", &Vector3::Dot, ScriptNames{"a", "b"})
      .StaticMethod("Cross", &Vector3::Cross, ScriptNames{"a", "b"})
      .StaticMethod("Lerp", &Vector3::Lerp, ScriptNames{"a", "b", "t"})
      .StaticMethod("MoveTowards", &Vector3::MoveTowards,
                    ScriptNames{"current", "target", "maxDistanceDelta"})
      .StaticProperty("zero", [] { return Vector3::zero; })
      .StaticProperty("one", [] { return Vector3::one; })
      .StaticProperty("up", [] { return Vector3::up; })
      .StaticProperty("forward", [] { return Vector3::forward; })
      .StaticProperty("right", [] { return Vector3::right; });

  // Only storage and construction are exposed here, with no computed properties or static helpers.
  r.Record<Vector4>("Engine.Vector4")
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w)
      .Constructor<>()
      .Constructor<float, float, float, float>(ScriptNames{"x", "y", "z", "w"});

  // The integer vectors take int components, both in their fields and in their constructors.
  r.Record<Vector2Int>("Engine.Vector2Int")
      .Field("x", &Vector2Int::x)
      .Field("y", &Vector2Int::y)
      .Constructor<>()
      .Constructor<int, int>(ScriptNames{"x", "y"});

  r.Record<Vector3Int>("Engine.Vector3Int")
      .Field("x", &Vector3Int::x)
      .Field("y", &Vector3Int::y)
      .Field("z", &Vector3Int::z)
      .Constructor<>()
      .Constructor<int, int, int>(ScriptNames{"x", "y", "z"});

  // Euler is registered twice under one name, for three angles or for one vector, and each cast
  // selects the matching C++ overload. LookRotation's default covers its last parameter, so
  // LookRotation(forward) uses Vector3::up. The four raw components can be written directly, and
  // nothing here normalizes them.
  r.Record<Quaternion>("Engine.Quaternion")
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .Constructor<>()
      .Constructor<float, float, float, float>(ScriptNames{"x", "y", "z", "w"})
      .Property("eulerAngles", &Quaternion::eulerAngles)
      .StaticProperty("identity", [] { return Quaternion::identity; })
      .StaticMethod("Euler", static_cast<Quaternion (*)(float, float, float)>(&Quaternion::Euler),
                    ScriptNames{"x", "y", "z"})
      .StaticMethod("Euler", static_cast<Quaternion (*)(const Vector3&)>(&Quaternion::Euler),
                    ScriptNames{"euler"})
      .StaticMethod("AngleAxis", &Quaternion::AngleAxis, ScriptNames{"angle", "axis"})
      .StaticMethod(
          "LookRotation",
          [](const Vector3& forward, const Vector3& up) { return Quaternion::LookRotation(forward, up); },
          ScriptNames{"forward", "upwards"}, Defaults(Vector3::up));

  // The constructor with three arguments leaves alpha to the C++ constructor, so no default is
  // repeated here.
  r.Record<Color>("Engine.Color")
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .Constructor<>()
      .Constructor<float, float, float>(ScriptNames{"r", "g", "b"})
      .Constructor<float, float, float, float>(ScriptNames{"r", "g", "b", "a"})
      .Method("ToString", static_cast<std::string (Color::*)() const>(&Color::ToString))
      .StaticMethod("Lerp", &Color::Lerp, ScriptNames{"a", "b", "t"});

  // Channels are 8-bit integers from 0 to 255, unlike the float channels of Color.
  r.Record<Color32>("Engine.Color32")
      .Field("r", &Color32::r)
      .Field("g", &Color32::g)
      .Field("b", &Color32::b)
      .Field("a", &Color32::a)
      .Constructor<>()
      .Constructor<uint8_t, uint8_t, uint8_t, uint8_t>(ScriptNames{"r", "g", "b", "a"});

  // Position and size are stored; center, min and max are computed from them and have no setter
  // here. The cast on Contains selects the overload that takes a Vector2.
  r.Record<Rect>("Engine.Rect")
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height)
      .Constructor<>()
      .Constructor<float, float, float, float>(ScriptNames{"x", "y", "width", "height"})
      .Property("center", &Rect::center)
      .Property("min", &Rect::min)
      .Property("max", &Rect::max)
      .Method("Contains", static_cast<bool (Rect::*)(const Vector2&) const>(&Rect::Contains),
              ScriptNames{"point"});

  // Takes a width and a height, not a far corner: RectInt(2, 3, 4, 5) has x 2, y 3, width 4 and
  // height 5.
  r.Record<RectInt>("Engine.RectInt")
      .Field("x", &RectInt::x)
      .Field("y", &RectInt::y)
      .Field("width", &RectInt::width)
      .Field("height", &RectInt::height)
      .Constructor<>()
      .Constructor<int, int, int, int>(ScriptNames{"x", "y", "width", "height"});

  // The constructor's second argument is the size, but the stored field is extents, so a script
  // must not pass extents to the constructor. The size can be read through a property and changed
  // only by way of extents.
  r.Record<Bounds>("Engine.Bounds")
      .Field("center", &Bounds::center)
      .Field("extents", &Bounds::extents)
      .Constructor<>()
      .Constructor<Vector3, Vector3>(ScriptNames{"center", "size"})
      .Property("size", &Bounds::size)
      .Property("min", &Bounds::min)
      .Property("max", &Bounds::max)
      .Method("Contains", &Bounds::Contains, ScriptNames{"point"});

  // Unlike Bounds, this stores position and size directly, and its constructor takes the same two
  // values.
  r.Record<BoundsInt>("Engine.BoundsInt")
      .Field("position", &BoundsInt::position)
      .Field("size", &BoundsInt::size)
      .Constructor<>()
      .Constructor<Vector3Int, Vector3Int>(ScriptNames{"position", "size"});

  // The second number is a length, not an end: RangeInt(5, 3) has start 5 and length 3.
  r.Record<RangeInt>("Engine.RangeInt")
      .Field("start", &RangeInt::start)
      .Field("length", &RangeInt::length)
      .Constructor<>()
      .Constructor<int, int>(ScriptNames{"start", "length"});
}

// Registers the asset types, then the object hierarchy. Each Base call names a class registered
// earlier in this function: Object comes before GameObject and Component, and Component before
// Transform. A new class belongs below its base to keep that order.
void RegisterSceneObjects(ScriptRegistry& r) {
  // Templates come from the asset loaders and the built-in resources; scripts name them and
  // instantiate them.
  r.Class<ObjectTemplate>("Engine.ObjectTemplate")
      .Property("name", [](ObjectTemplate* t) { return t->name(); })
      .Property("path", [](ObjectTemplate* t) { return t->path(); });
  // The C++ loader picks its asset type by template argument, which a script cannot give, so each
  // type gets a method of its own. Another loadable type needs another method here.
  r.Class<Resources>("Engine.Resources")
      .StaticMethod(
          "LoadObjectTemplate", [](std::string path) { return Resources::Load<ObjectTemplate>(path); },
          ScriptNames{"path"})
      // Null when no timeline asset has that path.
      .StaticMethod(
          "LoadPlayableAsset", [](std::string path) { return Resources::Load<PlayableAsset>(path); },
          ScriptNames{"path"});
  // Describes one output of a timeline: its stream name, its source object and the type of target
  // it drives.
  r.Record<PlayableBinding>("Engine.PlayableBinding")
      .Field("streamName", &PlayableBinding::streamName)
      .Field("sourceObject", &PlayableBinding::sourceObject)
      .Field("outputTargetType", &PlayableBinding::outputTargetType);
  // All three properties have a getter and no setter, so scripts can inspect a timeline asset but
  // not change it through them.
  r.Class<PlayableAsset>("Engine.PlayableAsset")
      .Property("name", [](PlayableAsset* a) { return a->name(); })
      .Property("path", [](PlayableAsset* a) { return a->path(); })
      .Property("outputs", [](PlayableAsset* a) { return a->outputs(); });

  // Holds what game objects and components have in common. Instantiate has two overloads that
  // differ in their first parameter, a template or a live object. Their defaults fill the last two
  // parameters, so Instantiate(x) means no parent and worldPositionStays false. Destroy's delay
  // defaults to 0, and its lambda calls the engine's free function of the same name.
  r.Class<Object>("Engine.Object")
      .Property(
          "name", [](Object* o) { return o->name(); }, [](Object* o, std::string name) { o->SetName(name); })
      .Method("GetInstanceID", &Object::GetInstanceID)
      .StaticMethod(
          "Destroy", [](Object* o, float delay) { Destroy(o, delay); }, ScriptNames{"obj", "t"},
          Defaults(0.0f))
      .StaticMethod(
          "Instantiate",
          [](std::shared_ptr<ObjectTemplate> original, Transform* parent, bool worldPositionStays) {
            // Checked before the dereference on the next line, so a null template becomes an
            // ArgumentError instead of undefined behaviour.
            if (!original) throw ArgumentError("Instantiate: the template is null");
            return Instantiate(*original, parent, worldPositionStays);
          },
          ScriptNames{"original", "parent", "worldPositionStays"},
          Defaults(static_cast<Transform*>(nullptr), false))
      .StaticMethod(
          "Instantiate",
          [](GameObject* original, Transform* parent, bool worldPositionStays) {
            // Gives the same kind of error as the template overload, with a message that says it
            // was the object that was null.
            if (!original) throw ArgumentError("Instantiate: the object is null");
            return Instantiate(original, parent, worldPositionStays);
          },
          ScriptNames{"original", "parent", "worldPositionStays"},
          Defaults(static_cast<Transform*>(nullptr), false));

  // Scripts make objects through the factory, which calls GameObject::Create and wraps the result
  // in a Ref; without a name the object is called "New Game Object". Components are looked up and
  // added by type name, and ScriptComponentType marks the parameter that carries it. That mark
  // repeats the name "typeName" from ScriptNames, so rename both together. NeverNull likewise
  // refers to the transform property by its name. Destroy is offered here as well as on Object,
  // with the same default delay.
  r.Class<GameObject>("Engine.GameObject")
      .Base<Object>()
      .Factory([](std::string name) { return Ref<GameObject>(GameObject::Create(std::move(name))); },
               ScriptNames{"name"}, Defaults(std::string("New Game Object")))
      .Property("transform", [](GameObject* g) { return g->transform(); })
      .NeverNull("transform")
      .Property("activeSelf", &GameObject::activeSelf)
      .Property("activeInHierarchy", &GameObject::activeInHierarchy)
      .Property("layer", &GameObject::layer, [](GameObject* g, int layer) { g->SetLayer(layer); })
      .Property(
          "tag", [](GameObject* g) { return g->tag(); }, [](GameObject* g, std::string t) { g->SetTag(t); })
      .Method(
          "SetActive", [](GameObject* g, bool value) { g->SetActive(value); }, ScriptNames{"value"})
      .Method(
          "CompareTag", [](GameObject* g, std::string tag) { return g->CompareTag(tag); }, ScriptNames{"tag"})
      .Method(
          "GetComponent", [](GameObject* g, std::string type) { return g->GetComponent(type); },
          ScriptNames{"typeName"}, ScriptComponentType{"typeName"})
      .Method(
          "AddComponent", [](GameObject* g, std::string type) { return g->AddComponent(type); },
          ScriptNames{"typeName"}, ScriptComponentType{"typeName"})
      .StaticMethod(
          "Find", [](std::string path) { return GameObject::Find(path); }, ScriptNames{"name"})
      .StaticMethod(
          "Destroy", [](Object* o, float delay) { Destroy(o, delay); }, ScriptNames{"obj", "t"},
          Defaults(0.0f));

  // Writing enabled goes through SetEnabled rather than to a stored flag. GetComponent is offered
  // here but AddComponent is not, so a script holding a component adds others through its
  // gameObject.
  r.Class<Component>("Engine.Component")
      .Base<Object>()
      .Property("gameObject", [](Component* c) { return c->gameObject(); })
      .Property("transform", [](Component* c) { return c->transform(); })
      .NeverNull("gameObject")
      .NeverNull("transform")
      .Property("enabled", &Component::enabled, [](Component* c, bool on) { c->SetEnabled(on); })
      .Method(
          "GetComponent", [](Component* c, std::string type) { return c->GetComponent(type); },
          ScriptNames{"typeName"}, ScriptComponentType{"typeName"});

  // Writable properties pair a getter with a lambda that calls the matching setter, while forward,
  // right, up and childCount can only be read. Assigning parent calls SetParent with one argument
  // and so uses the C++ default, whereas the SetParent method passes worldPositionStays itself and
  // defaults it to true. Instantiate uses the opposite default, false. Unlike gameObject and
  // transform, parent is not marked NeverNull.
  r.Class<Transform>("Engine.Transform")
      .Base<Component>()
      .Property("position", &Transform::position, [](Transform* t, Vector3 v) { t->SetPosition(v); })
      .Property("localPosition", &Transform::localPosition,
                [](Transform* t, Vector3 v) { t->SetLocalPosition(v); })
      .Property("rotation", &Transform::rotation, [](Transform* t, Quaternion q) { t->SetRotation(q); })
      .Property("localRotation", &Transform::localRotation,
                [](Transform* t, Quaternion q) { t->SetLocalRotation(q); })
      .Property("localScale", &Transform::localScale, [](Transform* t, Vector3 v) { t->SetLocalScale(v); })
      .Property("eulerAngles", &Transform::eulerAngles, [](Transform* t, Vector3 v) { t->SetEulerAngles(v); })
      .Property("localEulerAngles", &Transform::localEulerAngles,
                [](Transform* t, Vector3 v) { t->SetLocalEulerAngles(v); })
      .Property("forward", &Transform::forward)
      .Property("right", &Transform::right)
      .Property("up", &Transform::up)
      .Property("parent", &Transform::parent, [](Transform* t, Transform* p) { t->SetParent(p); })
      .Property("childCount", &Transform::childCount)
      .Method(
          "SetParent", [](Transform* t, Transform* p, bool stays) { t->SetParent(p, stays); },
          ScriptNames{"parent", "worldPositionStays"}, Defaults(true))
      .Method(
          "Find", [](Transform* t, std::string path) { return t->Find(path); }, ScriptNames{"name"})
      .Method("GetChild", &Transform::GetChild, ScriptNames{"index"})
      .Method(
          "Translate", [](Transform* t, Vector3 v) { t->Translate(v); }, ScriptNames{"translation"})
      .Method(
          "LookAt", [](Transform* t, Vector3 p) { t->LookAt(p); }, ScriptNames{"worldPosition"});
}

// Time, Application and the log are registered with static members only, so scripts use them
// through the class name and need no instance.
void RegisterFacades(ScriptRegistry& r) {
  // timeScale is the only property here with a setter; the other clocks and the frame count can
  // only be read.
  r.Class<Time>("Engine.Time")
      .StaticProperty("deltaTime", &Time::deltaTime)
      .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .StaticProperty("time", &Time::time)
      .StaticProperty("unscaledTime", &Time::unscaledTime)
      .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
      .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime)
      .StaticProperty("frameCount", &Time::frameCount);

  auto platforms = r.Enum<RuntimePlatform>("Engine.RuntimePlatform");
  // Walks the enum by number, from 0 up to and including Switch. This relies on the values having
  // no gaps and on Switch being the last one: a platform added after it would not reach scripts
  // until this bound is moved.
  for (int p = 0; p <= static_cast<int>(RuntimePlatform::Switch); ++p) {
    auto platform = static_cast<RuntimePlatform>(p);
    // The script name comes from RuntimePlatformName, so there is no second list of names to keep
    // in step.
    platforms.Value(RuntimePlatformName(platform), platform);
  }

  // Everything here is read-only except Quit, which is an action and uses exit code 0 when a
  // script gives none.
  r.Class<Application>("Engine.Application")
      .StaticMethod(
          "Quit", [](int exitCode) { Application::Quit(exitCode); }, ScriptNames{"exitCode"}, Defaults(0))
      .StaticProperty("persistentDataPath", [] { return Application::persistentDataPath(); })
      .StaticProperty("dataPath", [] { return Application::dataPath(); })
      .StaticProperty("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
      .StaticProperty("identifier", [] { return Application::identifier(); })
      .StaticProperty("version", [] { return Application::version(); })
      .StaticProperty("companyName", [] { return Application::companyName(); })
      .StaticProperty("productName", [] { return Application::productName(); })
      .StaticProperty("platform", &Application::platform)
      .StaticProperty("isEditor", &Application::isEditor)
      .StaticProperty("isMobilePlatform", &Application::isMobilePlatform);

  // The C++ class is Log, but scripts see it as Engine.Debug. The parameter is a raw ScriptValue,
  // so TextOf does the conversion: Log(5) writes "5", and a plain object gives "[object Object]".
  // The three methods differ only in the level they write to.
  r.Class<Log>("Engine.Debug")
      .StaticMethod(
          "Log", [](ScriptValue message) { Log::Info(TextOf(message)); }, ScriptNames{"message"})
      .StaticMethod(
          "LogWarning", [](ScriptValue message) { Log::Warning(TextOf(message)); }, ScriptNames{"message"})
      .StaticMethod(
          "LogError", [](ScriptValue message) { Log::Error(TextOf(message)); }, ScriptNames{"message"});
}

}  // namespace

// The value types are registered first, ahead of the scene classes whose members take and return
// them, such as Transform's position and rotation. A new group of bindings has to be called from
// here to reach scripts.
void RegisterEngineBindings(ScriptRegistry& registry) {
  RegisterValues(registry);
  RegisterSceneObjects(registry);
  RegisterFacades(registry);
  RegisterInterfaceBindings(registry);
}

}  // namespace Engine
