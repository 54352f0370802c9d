/*
 * Fans each game event out to up to three analytics SDKs and to optional hooks that receive a
 * copy. App analytics is used only when its readiness check passes and the social network only
 * once it is initialised, while game analytics calls are made without a check here. Events skipped
 * by a check are not kept for later. The general LogEvent overloads reach several targets; the FA
 * and FB variants reach one each. Numbers keep their type where an SDK takes typed parameters and
 * become text for design events and hooks.
 */
#include "services/orvo_analytics.h"

#include "platform/engine/log.h"
#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/social_network_sdk.h"
#include "platform/text/culture_info.h"
#include "platform/text/number_text.h"
#include "services/app_analytics_readiness.h"

using Engine::AppAnalyticsSdk;
using Engine::GameAnalyticsSdk;
using Engine::SdkParameter;
using Engine::SocialNetworkSdk;
using Parameters = SocialNetworkSdk::Parameters;

namespace {

// Asked again on each call, so events start to flow as soon as readiness changes.
bool AppReady() {
  return AppAnalyticsReadiness::IsReady();
}

// Drops the event when the social SDK is not initialised, so callers need no check of their own.
void Social(const std::string& name, Parameters parameters) {
  if (SocialNetworkSdk::IsInitialized()) SocialNetworkSdk::LogAppEvent(name, std::nullopt, parameters);
}

// The social-network form of a text event: an empty value keeps the bare name and names the
// parameter by the key; otherwise the key joins the name and the value names the parameter.
void SocialText(const std::string& name, const std::string& key, const std::string& value) {
  // With name "Ads" and key "Interstitial", the value "Check" sends "Ads_Interstitial" with
  // parameter Check = Check; an empty value sends "Ads" with an empty parameter called
  // Interstitial.
  if (value.empty()) {
    Social(name, {{key, std::string()}});
  } else {
    Social(name + "_" + key, {{value, value}});
  }
}

// The hook may be unset. Numeric overloads pass their value as text, so one hook serves all three
// value types.
void Mirror3(const std::string& name, const std::string& key, const std::string& value) {
  if (OrvoAnalytics::LogEventActionP3) OrvoAnalytics::LogEventActionP3(name, key, value);
}

}  // namespace

// Formats with seven significant digits and the current culture, so 0.5 becomes "0,5" where the
// comma is the decimal sign. Design event names built from this text vary in the same way.
std::string OrvoAnalytics::ValueText(float value) {
  return Engine::Text::FormatGeneral(value, 7, Engine::CultureInfo::CurrentCulture());
}

// A bare name sends no design event. The social form carries a single parameter whose name and
// value are both empty.
void OrvoAnalytics::LogEvent(const std::string& name) {
  if (AppReady()) AppAnalyticsSdk::LogEvent(name);
  Social(name, {{std::string(), std::string()}});
  if (LogEventActionP1) LogEventActionP1(name);
}

// With no value given, app analytics receives the fixed text "trigger" under the key, while the
// design event is just name:key.
void OrvoAnalytics::LogEvent(const std::string& name, const std::string& key) {
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, "trigger"));
  GameAnalyticsSdk::NewDesignEvent(name + ":" + key);
  Social(name, {{key, std::string()}});
  if (LogEventActionP2) LogEventActionP2(name, key);
}

// The design event joins all three parts with colons: "Ads", "RewardedVideo" and "Check" give
// "Ads:RewardedVideo:Check".
void OrvoAnalytics::LogEvent(const std::string& name, const std::string& key, const std::string& value) {
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, value));
  GameAnalyticsSdk::NewDesignEvent(name + ":" + key + ":" + value);
  SocialText(name, key, value);
  Mirror3(name, key, value);
}

// The social parameter has the fixed name "fb_level" and holds the number, unlike the text form,
// where the value names the parameter.
void OrvoAnalytics::LogEvent(const std::string& name, const std::string& key, int value) {
  std::string text = std::to_string(value);
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, value));
  GameAnalyticsSdk::NewDesignEvent(name + ":" + key + ":" + text);
  Social(name + "_" + key, {{"fb_level", int64_t{value}}});
  Mirror3(name, key, text);
}

// The SDKs with typed parameters get the float widened to double, so 0.1f arrives as about
// 0.100000001, while the text form stays at seven digits. In the social event that text names the
// parameter.
void OrvoAnalytics::LogEvent(const std::string& name, const std::string& key, float value) {
  std::string text = ValueText(value);
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, static_cast<double>(value)));
  GameAnalyticsSdk::NewDesignEvent(name + ":" + key + ":" + text);
  Social(name + "_" + key, {{text, static_cast<double>(value)}});
  Mirror3(name, key, text);
}

// Readiness decides only whether a warning is logged; the design event is sent either way. The
// "Scene : " prefix has spaces around its colon, unlike the ids built by LogEvent.
void OrvoAnalytics::LogScreen(const std::string& name) {
  if (!AppReady()) Engine::Log::Warning("未初始化 GameDataManager, LogScreen:" + name);
  GameAnalyticsSdk::NewDesignEvent("Scene : " + name);
  if (SocialNetworkSdk::IsInitialized()) SocialNetworkSdk::LogAppEvent(name);
}

// A panel and a screen with the same name produce the same events.
void OrvoAnalytics::LogPanel(const std::string& name) {
  LogScreen(name);
}

// These three accept their arguments and send nothing. The two-argument ClickButton below does
// log.
void OrvoAnalytics::LogScene() {}
void OrvoAnalytics::ClickButton(const std::string&) {}
void OrvoAnalytics::GALogEvent(const std::string&, const std::string&, const std::string&, int64_t) {}

// The place becomes the event name and the button its key: button "Play" in "Menu" gives the
// design event "Menu:Play:Click".
void OrvoAnalytics::ClickButton(const std::string& button, const std::string& where) {
  LogEvent(where, button, std::string("Click"));
}

// Goes through the integer LogEvent, so the score reaches all targets, including the hook.
void OrvoAnalytics::PostScore(int score) {
  LogEvent(std::string(EventPostScore), std::string(ParameterScore), score);
}

// Unlike the version without a level, this one goes to app analytics alone and is dropped when
// that is not ready.
void OrvoAnalytics::PostScore(int score, int level) {
  if (!AppReady()) return;
  AppAnalyticsSdk::LogEvent(EventPostScore, std::vector<SdkParameter>{{std::string(ParameterScore), score},
                                                                      {std::string(ParameterLevel), level}});
}

void OrvoAnalytics::UnlockAchievement(const std::string& id) {
  LogEvent(std::string(EventUnlockAchievement), std::string(ParameterAchievementId), id);
}

// Sent to app analytics alone, with no design event, social event or hook call.
void OrvoAnalytics::Share(const std::string& type, const std::string& item) {
  if (!AppReady()) return;
  AppAnalyticsSdk::LogEvent(EventShare, std::vector<SdkParameter>{{std::string(ParameterContentType), type},
                                                                  {std::string(ParameterItemId), item}});
}

namespace {

// The template keeps `count` as int or double for app analytics. The resource event takes a float,
// which holds whole numbers exactly only up to 16777216; 16777217 would be sent as 16777216.
template <class Count>
void EarnImpl(const std::string& name, Count count, const std::string& reason) {
  if (AppReady()) {
    AppAnalyticsSdk::LogEvent(
        OrvoAnalytics::EventEarnVirtualCurrency,
        std::vector<SdkParameter>{{std::string(OrvoAnalytics::ParameterVirtualCurrencyName), name},
                                  {std::string(OrvoAnalytics::ParameterValue), count},
                                  {"Reason", reason}});
  }
  // The reason fills the item type field and the item id stays empty.
  GameAnalyticsSdk::NewResourceEvent(Engine::GAResourceFlowType::Source, name, static_cast<float>(count),
                                     reason, "");
}

// Counterpart of EarnImpl with the flow direction reversed; the item bought takes the field that
// the reason has there.
template <class Count>
void SpendImpl(const std::string& name, Count count, const std::string& item) {
  if (AppReady()) {
    AppAnalyticsSdk::LogEvent(
        OrvoAnalytics::EventSpendVirtualCurrency,
        std::vector<SdkParameter>{{std::string(OrvoAnalytics::ParameterItemName), item},
                                  {std::string(OrvoAnalytics::ParameterVirtualCurrencyName), name},
                                  {std::string(OrvoAnalytics::ParameterValue), count}});
  }
  GameAnalyticsSdk::NewResourceEvent(Engine::GAResourceFlowType::Sink, name, static_cast<float>(count), item,
                                     "");
}

// Shared by the six progression methods. `parts` holds one to three names in the order the caller
// gave them, and the score is passed on even when it is 0.
void Progression(Engine::GAProgressionStatus status, std::vector<std::string> parts, int score) {
  GameAnalyticsSdk::NewProgressionEvent(status, parts, score);
}

}  // namespace

// Earn and Spend each have an int and a double version, so the caller's number type selects the
// template instance and survives into the app analytics parameter.
void OrvoAnalytics::Earn(const std::string& name, int count, const std::string& reason) {
  EarnImpl(name, count, reason);
}
void OrvoAnalytics::Earn(const std::string& name, double count, const std::string& reason) {
  EarnImpl(name, count, reason);
}
void OrvoAnalytics::Spend(const std::string& name, int count, const std::string& item) {
  SpendImpl(name, count, item);
}
void OrvoAnalytics::Spend(const std::string& name, double count, const std::string& item) {
  SpendImpl(name, count, item);
}

void OrvoAnalytics::ProgressionEventStart(const std::string& name1, int score) {
  Progression(Engine::GAProgressionStatus::Start, {name1}, score);
}
void OrvoAnalytics::ProgressionEventStart(const std::string& name1, const std::string& name2, int score) {
  Progression(Engine::GAProgressionStatus::Start, {name1, name2}, score);
}
void OrvoAnalytics::ProgressionEventStart(const std::string& name1, const std::string& name2,
                                          const std::string& name3, int score) {
  Progression(Engine::GAProgressionStatus::Start, {name1, name2, name3}, score);
}
void OrvoAnalytics::ProgressionEventComplete(const std::string& name1, int score) {
  Progression(Engine::GAProgressionStatus::Complete, {name1}, score);
}
void OrvoAnalytics::ProgressionEventComplete(const std::string& name1, const std::string& name2, int score) {
  Progression(Engine::GAProgressionStatus::Complete, {name1, name2}, score);
}
void OrvoAnalytics::ProgressionEventComplete(const std::string& name1, const std::string& name2,
                                             const std::string& name3, int score) {
  Progression(Engine::GAProgressionStatus::Complete, {name1, name2, name3}, score);
}

// The FA variants reach app analytics only, and do nothing while it is not ready.
void OrvoAnalytics::FALogEvent(const std::string& name, const std::vector<SdkParameter>& parameters) {
  if (!AppReady()) return;
  // An empty list takes the overload without parameters instead of passing an empty vector.
  if (parameters.empty()) {
    AppAnalyticsSdk::LogEvent(name);
  } else {
    AppAnalyticsSdk::LogEvent(name, parameters);
  }
}
void OrvoAnalytics::FALogEvent(const std::string& name, const std::string& key, const std::string& value) {
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, value));
}
void OrvoAnalytics::FALogEvent(const std::string& name, const std::string& key, int value) {
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, value));
}
void OrvoAnalytics::FALogEvent(const std::string& name, const std::string& key, float value) {
  if (AppReady()) AppAnalyticsSdk::LogEvent(name, SdkParameter(key, static_cast<double>(value)));
}

// The FB variants build the same social event as the matching LogEvent overload, but skip the
// other SDKs and the hooks.
void OrvoAnalytics::FBLogEvent(const std::string& name, const std::string& key, const std::string& value) {
  SocialText(name, key, value);
}
void OrvoAnalytics::FBLogEvent(const std::string& name, const std::string& key, int value) {
  Social(name + "_" + key, {{"fb_level", int64_t{value}}});
}
void OrvoAnalytics::FBLogEvent(const std::string& name, const std::string& key, float value) {
  Social(name + "_" + key, {{ValueText(value), static_cast<double>(value)}});
}
// The caller's parameters go out unchanged, and no key is joined to the event name.
void OrvoAnalytics::FBLogEvent(const std::string& name,
                               const std::map<std::string, Engine::SdkValue>& parameters) {
  Social(name, parameters);
}

// Clears the hooks so that callables set earlier are no longer invoked; LogEvent tests each hook
// before calling it.
void OrvoAnalytics::Reset() {
  LogEventActionP1 = nullptr;
  LogEventActionP2 = nullptr;
  LogEventActionP3 = nullptr;
}
