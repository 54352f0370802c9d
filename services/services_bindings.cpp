// The script-visible members of the action queues, the advertising facade and its sources,
// the analytics facade with its attribution events, local notifications and the support
// screen.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "persistence/script_value_traits.h"
#include "platform/script/script_registry.h"
#include "services/adjust_analytics.h"
#include "services/ai_help.h"
#include "services/dummy_source.h"
#include "services/max_source.h"
#include "services/message_manager.h"
#include "services/notification_sender.h"
#include "services/orvo_ads.h"
#include "services/orvo_analytics.h"
#include "services/register_services.h"

using Engine::Defaults;
using Engine::ScriptAccess;
using Engine::ScriptNames;
using Engine::ScriptValue;
using Callback = std::function<void()>;
using Text = std::string;

namespace {

// Queues a script's action; the action is dropped when the script's engine is disposed.
template <class Post>
void PostScriptAction(Callback action, Post post) {
  // The manager is looked up for each call and never stored, so a script follows whichever
  // component is current. With none, the action is dropped without an error.
  auto* manager = Orvo::MessageManager::instance();
  if (manager == nullptr) return;
  // Taken before the next line moves the action away, as the lifetime can't be read from it
  // afterwards.
  std::weak_ptr<const void> life = Engine::ScriptLifetime(action);
  // post runs at once, inside this call, which is what lets the callers' lambdas capture their
  // numbers by reference; a post kept for later would read dead variables.
  post(*manager, Engine::EndsWithEngine(std::move(action)));
  // Ties a clean-up to the script's lifetime: it has the queues discard actions whose script has
  // ended. It holds the queues by weak pointer, so it neither keeps them alive nor touches them
  // once they are gone.
  Engine::OwnByCaller(life, [queues = std::weak_ptr<Orvo::ActionQueues>(manager->endpoint())] {
    if (auto q = queues.lock()) q->DropWithdrawn();
  });
}

// Binds the queue values with a getter and no setter, so scripts can read but not assign them, and
// three ways to queue an action. The C++ methods belong to a MessageManager object but are static
// for scripts; PostScriptAction supplies the object.
void RegisterQueues(Engine::ScriptRegistry& registry) {
  using Orvo::MessageManager;
  // Scripts reach the scene's one manager through its lookup, so a script never keeps a
  // destroyed component.
  registry.Class<MessageManager>("Orvo.MessageManager")
      .StaticProperty("totalQueueCount", [] { return MessageManager::totalQueueCount; })
      .StaticProperty("updateQueue", [] { return MessageManager::updateQueue; })
      .StaticProperty("fixedUpdateQueue", [] { return MessageManager::fixedUpdateQueue; })
      .StaticProperty("lateUpdateQueue", [] { return MessageManager::lateUpdateQueue; })
      .StaticMethod(
          "AddActionToQueue",
          [](Callback action, int queueId) {
            PostScriptAction(std::move(action), [&](MessageManager& m, Callback a) {
              m.AddActionToQueue(std::move(a), queueId);
            });
          },
          ScriptNames{"action", "queueId"})
      .StaticMethod(
          "AddActionToQueueWithDelay",
          [](Callback action, int queueId, float delay) {
            PostScriptAction(std::move(action), [&](MessageManager& m, Callback a) {
              m.AddActionToQueueWithDelay(std::move(a), queueId, delay);
            });
          },
          ScriptNames{"action", "queueId", "delay"}, Engine::ScriptDoc{"delay: seconds of real time."})
      .StaticMethod(
          "AddActionToQueueWithDelayCycle",
          [](Callback action, int queueId, int delayCycle) {
            PostScriptAction(std::move(action), [&](MessageManager& m, Callback a) {
              m.AddActionToQueueWithDelayCycle(std::move(a), queueId, delayCycle);
            });
          },
          ScriptNames{"action", "queueId", "delayCycle"});
}

// Binds the advertising calls at two levels: single sources as objects, and the static facade.
// Callbacks need different wrapping at each level, since the facade adds the main-thread wrapper
// itself and a source gets whatever it is handed.
void RegisterAds(Engine::ScriptRegistry& registry) {
  using Orvo::AdSource;
  using Orvo::OrvoAds;
  // A script's callbacks handed to a source directly get the facade's wrapper too, so an SDK
  // thread never calls or copies a script function. They end with the script's engine.
  registry.Class<AdSource>("Orvo.AdSource")
      .Property("name", [](AdSource* s) { return s->name(); })
      .Method("Initialize", [](AdSource* s) { s->Initialize(); })
      .Method("IsInterstitialReady", [](AdSource* s) { return s->IsInterstitialReady(); })
      .Method(
          "ShowInterstitial",
          [](AdSource* s, Callback onClose) {
            // The engine-lifetime wrapper goes inside and the main-thread wrapper outside, so the
            // source receives only the outer function.
            return s->ShowInterstitial(OrvoAds::MainThreadWrapper(Engine::EndsWithEngine(onClose)));
          },
          ScriptNames{"onClose"}, Defaults(Callback()))
      .Method("IsRewardedVideoReady", [](AdSource* s) { return s->IsRewardedVideoReady(); })
      .Method(
          "ShowRewardedVideo",
          [](AdSource* s, Callback onRewarded, Callback onCanceled) {
            // The one default below belongs to the last parameter: onCanceled may be left out,
            // onRewarded may not.
            return s->ShowRewardedVideo(OrvoAds::MainThreadWrapper(Engine::EndsWithEngine(onRewarded)),
                                        OrvoAds::MainThreadWrapper(Engine::EndsWithEngine(onCanceled)));
          },
          ScriptNames{"onRewarded", "onCanceled"}, Defaults(Callback()))
      .Method("OnPause", [](AdSource* s) { s->OnPause(); })
      .Method("OnResume", [](AdSource* s) { s->OnResume(); });

  registry.Class<Orvo::DummySource>("Orvo.DummySource")
      .Base<AdSource>()
      .StaticProperty(
          "instance", [] { return Orvo::DummySource::instance(); },
          [](std::shared_ptr<Orvo::DummySource> s) { Orvo::DummySource::SetInstance(std::move(s)); });

  registry.Class<Orvo::MaxSource>("Orvo.MaxSource")
      .Base<AdSource>()
      .Method("InitializeBannerAds", [](Orvo::MaxSource* s) { s->InitializeBannerAds(); })
      .StaticProperty(
          "instance", [] { return Orvo::MaxSource::instance(); },
          [](std::shared_ptr<Orvo::MaxSource> s) { Orvo::MaxSource::SetInstance(std::move(s)); });

  // initialized is bound by address, so scripts read and write the very variable the C++ code
  // uses, while debugInEditor has only a getter.
  registry.Class<OrvoAds>("Orvo.OrvoAds")
      .StaticProperty("debugInEditor", [] { return OrvoAds::debugInEditor; })
      .StaticField("initialized", &OrvoAds::initialized)
      .StaticMethod("Initialize", [] { OrvoAds::Initialize(); })
      .StaticMethod("IsInterstitialReady", [] { return OrvoAds::IsInterstitialReady(); })
      .StaticMethod(
          "ShowInterstitial",
          [](Callback onClose) {
            return OrvoAds::ShowInterstitial(Engine::EndsWithEngine(std::move(onClose)));
          },
          ScriptNames{"onClose"}, Defaults(Callback()))
      .StaticMethod("IsRewardedVideoReady", [] { return OrvoAds::IsRewardedVideoReady(); })
      .StaticMethod(
          "ShowRewardedVideo",
          [](Callback onRewarded, Callback onCanceled) {
            // Only the lifetime wrapper is added at this level, to each callback separately.
            return OrvoAds::ShowRewardedVideo(Engine::EndsWithEngine(std::move(onRewarded)),
                                              Engine::EndsWithEngine(std::move(onCanceled)));
          },
          ScriptNames{"onRewarded", "onCanceled"}, Defaults(Callback()))
      .StaticMethod("OnPause", [] { OrvoAds::OnPause(); })
      .StaticMethod("OnResume", [] { OrvoAds::OnResume(); });
}

// A script's parameter object of a social-network event: text values stay texts, whole
// numbers are integers and other numbers floating-point values.
std::map<std::string, Engine::SdkValue> ParametersOf(const ScriptValue& object) {
  // A ScriptValue without a context holds nothing to read; this must be refused first, since the
  // stack calls below need the context.
  duk_context* ctx = object.Context();
  if (ctx == nullptr) throw Engine::ArgumentError("the parameters must be an object");
  duk_idx_t top = duk_get_top(ctx);
  // A destructor restores the stack height on the normal return and on each throw below, so no
  // path needs its own clean-up.
  struct Reset {
    duk_context* c;
    duk_idx_t t;
    ~Reset() { duk_set_top(c, t); }
  } reset{ctx, top};
  object.Push(ctx);
  // Duktape counts arrays and functions as objects, so both have to be refused by name; an array
  // would otherwise be read as parameters "0", "1" and so on.
  if (!duk_is_object(ctx, -1) || duk_is_array(ctx, -1) || duk_is_function(ctx, -1)) {
    throw Engine::ArgumentError("the parameters must be an object of texts and numbers");
  }
  std::map<std::string, Engine::SdkValue> parameters;
  // Only the object's own enumerable properties are listed; what it inherits from its prototype
  // isn't sent.
  duk_enum(ctx, -1, DUK_ENUM_OWN_PROPERTIES_ONLY);
  // Each step leaves the enumerator below a key at -2 and its value at -1; at the end nothing is
  // pushed and the loop stops.
  while (duk_next(ctx, -1, 1)) {
    std::string key = Engine::ScriptText::Get(ctx, -2);
    // The script type decides, with no conversion: "5" stays a text although it looks like a
    // number.
    if (duk_is_string(ctx, -1)) {
      parameters[key] = Engine::ScriptText::Get(ctx, -1);
    } else if (duk_is_number(ctx, -1)) {
      // Script numbers are doubles, so 3 and 3.0 are the same value and both become the integer 3;
      // 2.5 stays floating point.
      double d = duk_get_number(ctx, -1);
      // Whole numbers within the 64-bit range (2^63 itself is not) are integers.
      if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
          d < 9223372036854775808.0) {
        // The range test has to come before this cast, because casting a double outside the
        // int64_t range is undefined. A whole number as large as 1e300 therefore stays a double.
        parameters[key] = static_cast<int64_t>(d);
      } else {
        parameters[key] = d;
      }
    } else {
      // Booleans, null, undefined and nested objects end here. One such value stops the whole
      // event, as the caller sends it only after the full map is built.
      throw Engine::ArgumentError("the parameter " + key + " must be a text or a number");
    }
    // Removes key and value so that the enumerator is at -1 again, where duk_next looks for it.
    duk_pop_2(ctx);
  }
  return parameters;
}

// Binds the facade by lambdas whose parameter types choose the C++ overload. Changing a type
// changes what is sent: with int, LogEvent("Down", "fail", 1) gives the social network "Down_fail"
// with fb_level=1, while float would use the number's text as the parameter key. Text lands in the
// std::string overload, so the const char* form needs no binding of its own.
void RegisterAnalytics(Engine::ScriptRegistry& registry) {
  using A = OrvoAnalytics;
  // The slots are bound by address, so a function a script assigns is the one the facade calls.
  // Default arguments don't carry over from the header into a lambda, which is why the scores of 0
  // and the empty texts of FBLogEvent are given again through Defaults; the two places have to be
  // changed together. The last FBLogEvent form runs ParametersOf first, so an unfit object throws
  // before anything is sent.
  registry.Class<OrvoAnalytics>("OrvoAnalytics")
      .StaticField("LogEventActionP1", &A::LogEventActionP1)
      .StaticField("LogEventActionP2", &A::LogEventActionP2)
      .StaticField("LogEventActionP3", &A::LogEventActionP3)
      .StaticMethod(
          "LogEvent", [](Text name) { A::LogEvent(name); }, ScriptNames{"name"})
      .StaticMethod(
          "LogEvent", [](Text name, Text key) { A::LogEvent(name, key); }, ScriptNames{"name", "key"})
      .StaticMethod(
          "LogEvent", [](Text name, Text key, Text value) { A::LogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "LogEvent", [](Text name, Text key, int value) { A::LogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "LogScreen", [](Text name) { A::LogScreen(name); }, ScriptNames{"name"})
      .StaticMethod(
          "LogPanel", [](Text name) { A::LogPanel(name); }, ScriptNames{"name"})
      .StaticMethod("LogScene", [] { A::LogScene(); })
      .StaticMethod(
          "ClickButton", [](Text button) { A::ClickButton(button); }, ScriptNames{"button"})
      .StaticMethod(
          "ClickButton", [](Text button, Text where) { A::ClickButton(button, where); },
          ScriptNames{"button", "where"})
      .StaticMethod(
          "GALogEvent", [](Text c, Text a, Text l, int64_t v) { A::GALogEvent(c, a, l, v); },
          ScriptNames{"category", "action", "label", "value"})
      .StaticMethod(
          "PostScore", [](int score) { A::PostScore(score); }, ScriptNames{"score"})
      .StaticMethod(
          "PostScore", [](int score, int level) { A::PostScore(score, level); },
          ScriptNames{"score", "level"})
      .StaticMethod(
          "UnlockAchievement", [](Text id) { A::UnlockAchievement(id); }, ScriptNames{"id"})
      .StaticMethod(
          "Share", [](Text type, Text item) { A::Share(type, item); }, ScriptNames{"type", "item"})
      .StaticMethod(
          "Earn", [](Text name, int count, Text reason) { A::Earn(name, count, reason); },
          ScriptNames{"name", "count", "reason"})
      .StaticMethod(
          "Earn", [](Text name, double count, Text reason) { A::Earn(name, count, reason); },
          ScriptNames{"name", "count", "reason"})
      .StaticMethod(
          "Spend", [](Text name, int count, Text item) { A::Spend(name, count, item); },
          ScriptNames{"name", "count", "item"})
      .StaticMethod(
          "Spend", [](Text name, double count, Text item) { A::Spend(name, count, item); },
          ScriptNames{"name", "count", "item"})
      .StaticMethod(
          "ProgressionEventStart", [](Text n1, int score) { A::ProgressionEventStart(n1, score); },
          ScriptNames{"name1", "score"}, Defaults(0))
      .StaticMethod(
          "ProgressionEventStart",
          [](Text n1, Text n2, int score) { A::ProgressionEventStart(n1, n2, score); },
          ScriptNames{"name1", "name2", "score"}, Defaults(0))
      .StaticMethod(
          "ProgressionEventStart",
          [](Text n1, Text n2, Text n3, int score) { A::ProgressionEventStart(n1, n2, n3, score); },
          ScriptNames{"name1", "name2", "name3", "score"}, Defaults(0))
      .StaticMethod(
          "ProgressionEventComplete", [](Text n1, int score) { A::ProgressionEventComplete(n1, score); },
          ScriptNames{"name1", "score"}, Defaults(0))
      .StaticMethod(
          "ProgressionEventComplete",
          [](Text n1, Text n2, int score) { A::ProgressionEventComplete(n1, n2, score); },
          ScriptNames{"name1", "name2", "score"}, Defaults(0))
      .StaticMethod(
          "ProgressionEventComplete",
          [](Text n1, Text n2, Text n3, int score) { A::ProgressionEventComplete(n1, n2, n3, score); },
          ScriptNames{"name1", "name2", "name3", "score"}, Defaults(0))
      .StaticMethod(
          "FALogEvent", [](Text name) { A::FALogEvent(name); }, ScriptNames{"name"})
      .StaticMethod(
          "FALogEvent", [](Text name, Text key, Text value) { A::FALogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "FALogEvent", [](Text name, Text key, int value) { A::FALogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "FALogEvent", [](Text name, Text key, float value) { A::FALogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "FBLogEvent", [](Text name, Text key, Text value) { A::FBLogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"}, Defaults(Text(), Text()))
      .StaticMethod(
          "FBLogEvent", [](Text name, Text key, int value) { A::FBLogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "FBLogEvent", [](Text name, Text key, float value) { A::FBLogEvent(name, key, value); },
          ScriptNames{"name", "key", "value"})
      .StaticMethod(
          "FBLogEvent",
          [](Text name, ScriptValue parameters) { A::FBLogEvent(name, ParametersOf(parameters)); },
          ScriptNames{"name", "parameters"});

  // The key picks the event token. A key without one still sends an event, under the token
  // "Unknown", so a misspelt key gives the script no error.
  registry.Class<GameLogic::AdjustAnalytics>("GameLogic.AdjustAnalytics")
      .StaticMethod(
          "LogAdEvent", [](Text key) { GameLogic::AdjustAnalytics::LogAdEvent(key); }, ScriptNames{"key"});
}

// Binds the notification record and two senders. Their texts come in a different order:
// SendNotification takes title then text, Push and Send take content then title, and as all are
// strings a swap goes unnoticed by the compiler.
void RegisterNotifications(Engine::ScriptRegistry& registry) {
  using Template::AndroidNotificationSender;
  using Template::NotificationInfo;
  using Template::NotificationSender;
  using Icon = std::optional<std::string>;
  registry.Class<NotificationInfo>("Template.NotificationInfo")
      .Constructor<>()
      .Field("title", &NotificationInfo::title)
      .Field("text", &NotificationInfo::text)
      .Field("time", &NotificationInfo::time)
      .Field("smallIcon", &NotificationInfo::smallIcon)
      .Field("largeIcon", &NotificationInfo::largeIcon);

  // The two SendNotification forms differ in how the time is given, as day, hour, minute and
  // second or as one DateTime. The icons are optionals that default to no value, which is distinct
  // from an empty text.
  registry.Class<AndroidNotificationSender>("Template.AndroidNotificationSender")
      .StaticMethod(
          "SendNotification",
          [](Text title, Text text, int day, int hour, int minute, int second, Icon smallIcon,
             Icon largeIcon) {
            AndroidNotificationSender::SendNotification(title, text, day, hour, minute, second, smallIcon,
                                                        largeIcon);
          },
          ScriptNames{"title", "text", "day", "hour", "minute", "second", "smallIcon", "largeIcon"},
          Defaults(Icon(), Icon()))
      .StaticMethod(
          "SendNotification",
          [](Text title, Text text, Engine::DateTime time, Icon smallIcon, Icon largeIcon) {
            AndroidNotificationSender::SendNotification(title, text, time, smallIcon, largeIcon);
          },
          ScriptNames{"title", "text", "time", "smallIcon", "largeIcon"}, Defaults(Icon(), Icon()),
          Engine::ScriptDoc{"time: local fire time."})
      .StaticMethod("ClearAllNotifications", [] { AndroidNotificationSender::ClearAllNotifications(); });

  registry.Class<NotificationSender>("Template.NotificationSender")
      .StaticMethod(
          "Push",
          [](int day, int hour, int minute, int second, Text content, Text title) {
            // The arguments pass through unchanged, so the noon rule is applied in the C++ call:
            // day 2 with hour 18 means noon in two days, not six in the evening.
            NotificationSender::Push(day, hour, minute, second, content, title);
          },
          ScriptNames{"day", "hour", "minute", "second", "content", "title"},
          Engine::ScriptDoc{"day > 0: noon, local time, that many days after today; hour, minute and "
                            "second are then not used."})
      .StaticMethod(
          "Send",
          [](int day, int hour, int minute, int second, Text content, Text title) {
            NotificationSender::Send(day, hour, minute, second, content, title);
          },
          ScriptNames{"day", "hour", "minute", "second", "content", "title"})
      .StaticMethod(
          "GetNotificationTime",
          [](int day, int hour, int minute, int second) {
            return NotificationSender::GetNotificationTime(day, hour, minute, second);
          },
          ScriptNames{"day", "hour", "minute", "second"});
}

void RegisterSupport(Engine::ScriptRegistry& registry) {
  registry.Class<Template::AIHelp>("Template.AIHelp").StaticMethod("showOperation", [] {
    Template::AIHelp::showOperation();
  });
}

}  // namespace

// A new group of bindings needs its call here, as the functions above are local to this file.
// RegisterAds has an inner order of its own: AdSource comes before the two classes that name it as
// their base.
void RegisterServicesBindings(Engine::ScriptRegistry& registry) {
  RegisterQueues(registry);
  RegisterAds(registry);
  RegisterAnalytics(registry);
  RegisterNotifications(registry);
  RegisterSupport(registry);
}
