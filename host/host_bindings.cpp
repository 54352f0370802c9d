// The script-visible members of the boot component, the module loader and launcher, the asset
// loader facade and the script bridge with its marker records.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/addressable_loader.h"
#include "host/init_manager.h"
#include "host/javascript_launcher.h"
#include "host/javascript_loader.h"
#include "host/marker_params.h"
#include "host/register_host.h"
#include "host/ts_bridge.h"
#include "platform/engine/errors.h"
#include "platform/engine/task.h"
#include "platform/script/script_registry.h"

using Engine::Defaults;
using Engine::ScriptAccess;
using Engine::ScriptNames;
using Text = std::string;

namespace {

// The asset kinds that the asset loader hands out; another library may have named them first.
template <class T>
void AssetClass(Engine::ScriptRegistry& registry, const std::string& path) {
  // The lookup is by C++ type, not by path, so a type registered earlier under another path keeps
  // that path and its members.
  if (registry.Find(typeid(T)) != nullptr) return;
  registry.Class<T>(path)
      .Property("name", [](T* asset) { return asset->name(); })
      .Property("path", [](T* asset) { return asset->path(); });
}

// InitAsync as scripts call it. The start replaces the script engine, and the caller may run in
// the engine it replaces: the start runs on the main thread after the call returns, so a heap is
// never freed under a running script. The task completes as the start's task does.
Engine::Task<bool> StartFromScript(Template::InitManager* boot) {
  // The copies of this source in the callbacks below settle the task that the caller receives,
  // long after this function has returned.
  Engine::TaskCompletionSource<bool> started;
  // The component can be destroyed between the post and its run, so the callback holds a Ref and
  // checks it instead of using the raw pointer.
  Engine::Ref<Template::InitManager> self(boot);
  Engine::PostToMainThread([self, started]() mutable {
    Template::InitManager* target = self.Get();
    if (target == nullptr || !target->alive()) {
      // The task has to settle on this path too, or a script awaiting it would wait forever.
      started.TrySetException(std::make_exception_ptr(
          Engine::InvalidOperationError("the InitManager was destroyed before its start could run")));
      return;
    }
    // The start is itself asynchronous; the posted callback only attaches a continuation and does
    // not block the main thread.
    target->InitAsync().ContinueWith([started](const Engine::Task<bool>& done) mutable {
      try {
        // Result throws when the start failed. The catch passes that same exception on, so the
        // script sees the original error.
        started.TrySetResult(done.Result());
      } catch (...) {
        started.TrySetException(std::current_exception());
      }
    });
  });
  return started.task();
}

// RunScript and AsyncRunScript replace the script engine too: from a script they run on the main
// thread after the call returns, for the same reason.
template <void (Template::InitManager::*Run)()>
void RunFromScript(Template::InitManager* boot) {
  // Without a task to report to, a component destroyed in the meantime simply means that nothing
  // is run.
  Engine::Ref<Template::InitManager> self(boot);
  Engine::PostToMainThread([self] {
    // Run is a template argument, so one helper serves both methods and the posted callback needs
    // to capture only the Ref.
    if (Template::InitManager* target = self.Get(); target != nullptr && target->alive()) (target->*Run)();
  });
}

// Methods that replace the script engine are bound through StartFromScript or RunFromScript; the
// others call the component directly. A new method that restarts scripts has to take the deferred
// way as well, since a direct call would free the heap its caller is running in.
void RegisterBoot(Engine::ScriptRegistry& registry) {
  using Template::InitManager;
  // Fields are bound by member pointer. FAInit has only a getter, so scripts can read it but not
  // assign it here.
  registry.Class<InitManager>("Template.InitManager")
      .Base<Engine::Component>()
      .StaticProperty("Instance", [] { return InitManager::Instance(); })
      .StaticField("jsFilePath", &InitManager::jsFilePath)
      .Field("DebugScript", &InitManager::DebugScript)
      .Field("DebuggerPort", &InitManager::DebuggerPort)
      .Field("JsUpdate", &InitManager::JsUpdate)
      .Field("JsOnApplicationPause", &InitManager::JsOnApplicationPause)
      .Field("JsOnApplicationUnpause", &InitManager::JsOnApplicationUnpause)
      .Field("JsOnDestroy", &InitManager::JsOnDestroy)
      .Property("FAInit", [](InitManager* boot) { return boot->FAInit(); })
      .Method("InitAsync", [](InitManager* boot) { return StartFromScript(boot); })
      .Method("RunScript", [](InitManager* boot) { RunFromScript<&InitManager::RunScript>(boot); })
      .Method("AsyncRunScript", [](InitManager* boot) { RunFromScript<&InitManager::AsyncRunScript>(boot); })
      .StaticMethod("SetIsRemoteScript", [] { InitManager::SetIsRemoteScript(); })
      .StaticMethod(
          "SetMd5", [](Text md5) { InitManager::SetMd5(md5); }, ScriptNames{"md5"})
      .StaticMethod(
          "LogMultiThreadCallback",
          [](Text message, Text stackTrace, int type) {
            // Scripts pass the log type as a plain integer, which must be the value of a LogType
            // member.
            InitManager::LogMultiThreadCallback(message, stackTrace, static_cast<Engine::LogType>(type));
          },
          ScriptNames{"message", "stackTrace", "type"})
      .Method(
          "SetLoadStartTime", [](InitManager* boot, int sceneId) { boot->SetLoadStartTime(sceneId); },
          ScriptNames{"_sceneId"})
      .Method("SetLoadEndTime", [](InitManager* boot) { boot->SetLoadEndTime(); });
}

// Scripts can construct a loader themselves from a debug root, whereas the launcher is a component
// that they reach through inst, which also gives them its own loader.
void RegisterLoaderAndLauncher(Engine::ScriptRegistry& registry) {
  using Template::JavaScriptLauncher;
  using Template::JavaScriptLoader;
  registry.Class<JavaScriptLoader>("Template.JavaScriptLoader")
      .Constructor<Text>(ScriptNames{"debugRoot"})
      .Property("debugRoot", [](JavaScriptLoader* loader) { return loader->debugRoot(); })
      .Method(
          "FileExists", [](JavaScriptLoader* loader, Text path) { return loader->FileExists(path); },
          ScriptNames{"path"})
      .Method(
          "GetScriptDebugPath",
          [](JavaScriptLoader* loader, Text path) { return loader->GetScriptDebugPath(path); },
          ScriptNames{"path"})
      .Method(
          "ReadFile",
          [](JavaScriptLoader* loader, Text path, std::string& debugpath) {
            // debugpath is taken by reference, so ReadFile can hand back a path through it besides
            // its return value. A by-value parameter here would lose that second result.
            return loader->ReadFile(path, debugpath);
          },
          ScriptNames{"path", "debugpath"})
      .Method("Close", [](JavaScriptLoader* loader) { loader->Close(); });

  // loader is a getter without a setter, so scripts can use the launcher's loader but not replace
  // it. The JS_ members are bound as fields instead.
  registry.Class<JavaScriptLauncher>("Template.JavaScriptLauncher")
      .Base<Engine::Component>()
      .StaticProperty("inst", [] { return JavaScriptLauncher::inst(); })
      .Property("loader", [](JavaScriptLauncher* launcher) { return launcher->loader(); })
      .Field("WaitForDebugger", &JavaScriptLauncher::WaitForDebugger)
      .Field("DebuggerPort", &JavaScriptLauncher::DebuggerPort)
      .Field("DebuggerRoot", &JavaScriptLauncher::DebuggerRoot)
      .Field("JS_update", &JavaScriptLauncher::JS_update)
      .Field("JS_fixedUpdate", &JavaScriptLauncher::JS_fixedUpdate)
      .Field("JS_lateUpdate", &JavaScriptLauncher::JS_lateUpdate)
      .Field("JS_finalize", &JavaScriptLauncher::JS_finalize)
      .Method("StartJavaScript", [](JavaScriptLauncher* launcher) { launcher->StartJavaScript(); });
}

// Callback type for one asset of kind T. It serves as the completion of a single load and as the
// per-asset callback of a multiple load.
template <class T>
using OnLoaded = Template::AddressableLoader::OnLoaded<T>;
// Callback type for the end of a multiple load of kind T.
template <class T>
using OnAllLoaded = Template::AddressableLoader::OnAllLoaded<T>;

// LoadX, LoadXAsync and LoadXsAsync of one asset kind.
template <class T, class Sync, class Async, class Many>
void AssetLoads(Engine::ScriptClassBuilder<Template::AddressableLoader>& cls, const std::string& one,
                const std::string& many, Sync sync, Async async, Many all) {
  using Template::AddressableLoader;
  // The script names are built from the two words: "Sprite" and "Sprites" give LoadSprite,
  // LoadSpriteAsync and LoadSpritesAsync. The plural is passed in rather than derived. sync, async
  // and all are pointers to AddressableLoader members, captured by value because the lambdas
  // outlive this call. Callbacks may be omitted and then arrive as empty functions; key has no
  // default and is required.
  cls.Method(
         "Load" + one, [sync](AddressableLoader* l, Text key) { return (l->*sync)(key); }, ScriptNames{"key"})
      .Method(
          "Load" + one + "Async",
          [async](AddressableLoader* l, Text key, OnLoaded<T> onComplete) {
            (l->*async)(key, Engine::EndsWithEngine(std::move(onComplete)));
          },
          ScriptNames{"key", "onComplete"}, Defaults(OnLoaded<T>()))
      .Method(
          "Load" + many + "Async",
          [all](AddressableLoader* l, Text key, OnAllLoaded<T> onComplete, OnLoaded<T> onEach) {
            (l->*all)(key, Engine::EndsWithEngine(std::move(onComplete)),
                      Engine::EndsWithEngine(std::move(onEach)));
          },
          ScriptNames{"key", "onComplete", "onEach"}, Defaults(OnAllLoaded<T>(), OnLoaded<T>()));
}

// Registers the asset kinds first and then the loader whose methods hand them out. A fifth kind
// needs both an AssetClass line and an AssetLoads call.
void RegisterAssets(Engine::ScriptRegistry& registry) {
  using Template::AddressableLoader;
  // Each call does nothing when its type is already registered, so a library that wants its own
  // path for one of these kinds has to register before this function runs.
  AssetClass<Engine::ObjectTemplate>(registry, "Engine.ObjectTemplate");
  AssetClass<Engine::TextAsset>(registry, "Engine.TextAsset");
  AssetClass<Engine::Sprite>(registry, "Engine.Sprite");
  AssetClass<Engine::AudioClip>(registry, "Engine.AudioClip");
  // The text property is added only when the type is known under this path. If another library
  // registered TextAsset under a different one, its class is left as that library defined it.
  if (const auto* text = registry.Find(typeid(Engine::TextAsset));
      text != nullptr && text->path == "Engine.TextAsset") {
    // Asking for the class again with the same type and path continues the existing entry, which
    // already has name and path.
    registry.Class<Engine::TextAsset>("Engine.TextAsset").Property("text", [](Engine::TextAsset* t) {
      return t->text();
    });
  }

  // The builder is kept in a variable because AssetLoads takes it by reference and appends its
  // methods to the same class.
  auto cls = registry.Class<AddressableLoader>("Template.AddressableLoader");
  // The loader's Instance returns a reference; scripts are given its address, since the methods
  // below take a pointer.
  cls.StaticProperty("Instance", [] { return &AddressableLoader::Instance(); })
      .Method(
          "GetDownloadSizeAsync",
          [](AddressableLoader* l, Text key, std::function<void(int64_t)> onComplete) {
            // Script callbacks pass through EndsWithEngine before they reach the loader, here and
            // in AssetLoads. Any further method that takes a script callback should wrap it in the
            // same way.
            l->GetDownloadSizeAsync(key, Engine::EndsWithEngine(std::move(onComplete)));
          },
          ScriptNames{"key", "onComplete"}, Defaults(std::function<void(int64_t)>()))
      .Method(
          "DownloadDependenciesAsync",
          [](AddressableLoader* l, Text key, std::function<void()> onComplete) {
            // This completion carries no value, unlike the one above, which receives the size as a
            // 64-bit integer.
            l->DownloadDependenciesAsync(key, Engine::EndsWithEngine(std::move(onComplete)));
          },
          ScriptNames{"key", "onComplete"}, Defaults(std::function<void()>()));
  // The script name and the C++ type differ here: LoadSceneObject and its asynchronous forms
  // deliver an ObjectTemplate.
  AssetLoads<Engine::ObjectTemplate>(cls, "SceneObject", "SceneObjects", &AddressableLoader::LoadSceneObject,
                                     &AddressableLoader::LoadSceneObjectAsync,
                                     &AddressableLoader::LoadSceneObjectsAsync);
  AssetLoads<Engine::Sprite>(cls, "Sprite", "Sprites", &AddressableLoader::LoadSprite,
                             &AddressableLoader::LoadSpriteAsync, &AddressableLoader::LoadSpritesAsync);
  AssetLoads<Engine::TextAsset>(cls, "TextAsset", "TextAssets", &AddressableLoader::LoadTextAsset,
                                &AddressableLoader::LoadTextAssetAsync,
                                &AddressableLoader::LoadTextAssetsAsync);
  AssetLoads<Engine::AudioClip>(cls, "AudioClip", "AudioClips", &AddressableLoader::LoadAudioClip,
                                &AddressableLoader::LoadAudioClipAsync,
                                &AddressableLoader::LoadAudioClipsAsync);
}

// Binds the two marker records and the bridge. The bridge's members registered here are all
// static, so scripts use them through the class and need no component instance.
void RegisterBridge(Engine::ScriptRegistry& registry) {
  using Engine::Color;
  using Engine::Transform;
  using Engine::Vector3;
  using GameLogic::CircleParam;
  using GameLogic::ProgressBarParam;
  using GameLogic::TSBridge;
  // A script can create an empty record and fill its fields, or pass all five values at once. The
  // names in ScriptNames follow the order of the constructor's parameters, so the two lists have
  // to be changed together.
  registry.Record<CircleParam>("GameLogic.CircleParam")
      .Field("Follow", &CircleParam::Follow)
      .Field("Offset", &CircleParam::Offset)
      .Field("Time", &CircleParam::Time)
      .Field("Scale", &CircleParam::Scale)
      .Field("Color", &CircleParam::Color)
      .Constructor<>()
      .Constructor<Transform*, Vector3, float, float, Color>(
          ScriptNames{"follow", "offset", "time", "scale", "color"});
  // Differs from the circle record after Time: it has a text Icon and neither a scale nor a color.
  registry.Record<ProgressBarParam>("GameLogic.ProgressBarParam")
      .Field("Follow", &ProgressBarParam::Follow)
      .Field("Offset", &ProgressBarParam::Offset)
      .Field("Time", &ProgressBarParam::Time)
      .Field("Icon", &ProgressBarParam::Icon)
      .Constructor<>()
      .Constructor<Transform*, Vector3, float, Text>(ScriptNames{"follow", "offset", "time", "icon"});

  // Shared by the Set, GetInt, GetFloat and GetString overloads, which all take a name and a
  // value.
  const ScriptNames nameValue{"name", "value"};
  // A method name registered several times forms a set of overloads. The value type of each
  // lambda, int, float or Text, decides which TSBridge overload is called, so changing a lambda's
  // parameter type silently redirects it to a different one.
  registry.Class<TSBridge>("GameLogic.TSBridge")
      .Base<Engine::Component>()
      .StaticField("ActionInt", &TSBridge::ActionInt)
      .StaticField("ActionFloat", &TSBridge::ActionFloat)
      .StaticField("ActionString", &TSBridge::ActionString)
      .StaticField("IntFuncInt", &TSBridge::IntFuncInt)
      .StaticField("IntFuncFloat", &TSBridge::IntFuncFloat)
      .StaticField("IntFuncString", &TSBridge::IntFuncString)
      .StaticField("FloatFuncInt", &TSBridge::FloatFuncInt)
      .StaticField("FloatFuncFloat", &TSBridge::FloatFuncFloat)
      .StaticField("FloatFuncString", &TSBridge::FloatFuncString)
      .StaticField("StringFuncInt", &TSBridge::StringFuncInt)
      .StaticField("StringFuncFloat", &TSBridge::StringFuncFloat)
      .StaticField("StringFuncString", &TSBridge::StringFuncString)
      .StaticField("CircleAction", &TSBridge::CircleAction)
      .StaticField("ProgressBarAction", &TSBridge::ProgressBarAction)
      .StaticField("EmotionAction", &TSBridge::EmotionAction)
      .StaticField("AreaIntFunc", &TSBridge::AreaIntFunc)
      .StaticField("AreaFloatFunc", &TSBridge::AreaFloatFunc)
      .StaticMethod(
          "Set", [](Text name, int value) { TSBridge::Set(name, value); }, nameValue)
      .StaticMethod(
          "Set", [](Text name, float value) { TSBridge::Set(name, value); }, nameValue)
      .StaticMethod(
          "Set", [](Text name, Text value) { TSBridge::Set(name, value); }, nameValue)
      .StaticMethod(
          "GetInt", [](Text name, int value) { return TSBridge::GetInt(name, value); }, nameValue)
      .StaticMethod(
          "GetInt", [](Text name, float value) { return TSBridge::GetInt(name, value); }, nameValue)
      .StaticMethod(
          "GetInt", [](Text name, Text value) { return TSBridge::GetInt(name, value); }, nameValue)
      .StaticMethod(
          "GetFloat", [](Text name, int value) { return TSBridge::GetFloat(name, value); }, nameValue)
      .StaticMethod(
          "GetFloat", [](Text name, float value) { return TSBridge::GetFloat(name, value); }, nameValue)
      .StaticMethod(
          "GetFloat", [](Text name, Text value) { return TSBridge::GetFloat(name, value); }, nameValue)
      .StaticMethod(
          "GetString", [](Text name, int value) { return TSBridge::GetString(name, value); }, nameValue)
      .StaticMethod(
          "GetString", [](Text name, float value) { return TSBridge::GetString(name, value); }, nameValue)
      .StaticMethod(
          "GetString", [](Text name, Text value) { return TSBridge::GetString(name, value); }, nameValue)
      .StaticMethod(
          "Circle",
          [](Transform* follow, Vector3 offset, float time, float scale, Color color) {
            // The argument order is the same as in CircleParam's full constructor.
            TSBridge::Circle(follow, offset, time, scale, color);
          },
          ScriptNames{"follow", "offset", "time", "scale", "color"})
      .StaticMethod(
          "ProgressBar",
          [](Transform* follow, Vector3 offset, float time, Text icon) {
            TSBridge::ProgressBar(follow, offset, time, icon);
          },
          ScriptNames{"follow", "offset", "time", "icon"})
      .StaticMethod(
          "Emotion",
          [](Transform* follow, Vector3 offset, Text type, float time) {
            // The text comes before the time here, while ProgressBar takes the time before its
            // icon. Scripts that pass arguments by position have to respect this difference.
            TSBridge::Emotion(follow, offset, type, time);
          },
          ScriptNames{"follow", "offset", "type", "time"})
      .StaticMethod(
          "GetAreaIntData",
          [](Text name, Text area, int serial) { return TSBridge::GetAreaIntData(name, area, serial); },
          ScriptNames{"name", "area", "serial"})
      .StaticMethod(
          "GetAreaFloatData",
          [](Text name, Text area, int serial) { return TSBridge::GetAreaFloatData(name, area, serial); },
          ScriptNames{"name", "area", "serial"});
}

}  // namespace

// Entry point for the host's script-visible classes; it has to run before scripts use any of them.
// Libraries that name the shared asset types themselves must register earlier, because only
// entries that already exist are respected.
void RegisterHostBindings(Engine::ScriptRegistry& registry) {
  RegisterBoot(registry);
  RegisterLoaderAndLauncher(registry);
  RegisterAssets(registry);
  RegisterBridge(registry);
  // Defined apart from the groups above, so it is called by its declared name and not from the
  // anonymous namespace.
  RegisterDownloadManagerBindings(registry);
}
