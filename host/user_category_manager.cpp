/*
 * Sorts the player into a category from stored counts and dates, and reports each result to
 * analytics. Awake creates the stored properties, which everything else reads. Update then runs
 * the session check at intervals, and it starts the day-1 rule once the session is long enough or
 * has expired; a resume on a later date starts the day-2 rule instead. Both run as coroutines in a
 * later frame, while a change of the video count applies the long-term rule at once. None of these
 * rules replaces the paying category. Interstitial pacing stands apart and reads just the
 * category.
 */
#include "host/user_category_manager.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/sdk/attribution_sdk.h"
#include "services/orvo_ads.h"
#include "services/orvo_analytics.h"

namespace Template {

namespace {

Engine::Ref<UserCategoryManager>& Instantiated() {
  static Engine::Ref<UserCategoryManager> instance;
  return instance;
}

// MinValue means "never stored": Awake passes it as the default of the three dates.
bool IsSet(const Engine::DateTime& value) {
  return value > Engine::DateTime::MinValue();
}

// The 14th rewarded video on day 1 marks an ad user for attribution.
std::string AdUser14Token() {
  // A missing setting does not stop the tracking call; the event then carries the token "Unknown".
  if (auto token = Engine::Application::Key("ATTRIBUTION_TOKEN_AD_USER14")) return *token;
  Engine::Log::Warning("UserCategoryManager: no setting ATTRIBUTION_TOKEN_AD_USER14");
  return "Unknown";
}

// Goes on in a later frame: the condition always holds, but a wait resumes no earlier than the
// next routine phase.
Engine::Routine Later(Engine::Ref<UserCategoryManager> self, void (UserCategoryManager::*classify)()) {
  co_await Engine::WaitUntil([] { return true; });
  // The component can be destroyed during the wait, so the reference is resolved again here.
  if (UserCategoryManager* manager = self.Get(); manager != nullptr && manager->alive())
    (manager->*classify)();
}

}  // namespace

UserCategoryManager* UserCategoryManager::instantiate() {
  UserCategoryManager* manager = Instantiated().Get();
  return manager != nullptr && manager->alive() ? manager : nullptr;
}

void UserCategoryManager::SetInstantiate(UserCategoryManager* manager) {
  Instantiated() = Engine::Ref(manager);
}

std::string UserCategoryManager::GetUserCategoryStr(int category) {
  switch (category) {
    case blankUser:
      return "Blank";
    case iapUser:
      return "Iap";
    case adUser:
      return "Ad";
    case noAdUser:
      return "NoAd";
    default:
      return "Unknown";
  }
}

void UserCategoryManager::Awake() {
  SetInstantiate(this);
  Engine::DontDestroyOnLoad(gameObject());
  // The strings are storage keys. Changing one, even its spelling, would send existing players
  // back to the default value.
  SesionSustain = Orvo::FloatPersistentProperty::Create("SesionSustain", 0.0f);
  UserCategory = Orvo::IntPersistentProperty::Create("UserCategory", 0);
  TotalRewardVideoWatched = Orvo::IntPersistentProperty::Create("TotalRewardVideoWatched", 0);
  Day1Date = Orvo::DateTimePersistentProperty::Create("Day1Date", Engine::DateTime::MinValue());
  Day2Date = Orvo::DateTimePersistentProperty::Create("Day2Date", Engine::DateTime::MinValue());
  LastLeaveGame = Orvo::DateTimePersistentProperty::Create("LastLeaveGame", Engine::DateTime::MinValue());
  // Puts the last interstitial far in the past, so the interval cannot hold back the first one.
  lastShowInterstitial_ = Engine::DateTime::MinValue();
  showInterstitialRemainCount_ = showInterstitialCountInterval;
  // Written on the first launch only; later launches find it set and keep it.
  if (!IsSet(Day1Date->Value())) Day1Date->Value(Engine::DateTime::Today());
  lastSesionUpdateTime_ = Engine::DateTime::Now();
  // Catches a stored count that already meets the threshold, without waiting for another video.
  LongTimeCategory();
  // The lambda captures this, so OnDestroy must remove the observer through the kept id.
  videosObserver_ =
      TotalRewardVideoWatched->AddObserver([this](const int32_t& count) { OnVideosChanged(count); });
}

void UserCategoryManager::OnDestroy() {
  if (videosObserver_ && TotalRewardVideoWatched) TotalRewardVideoWatched->RemoveObserver(*videosObserver_);
  videosObserver_.reset();
  // A newer component may have taken the slot; only the current holder empties it.
  if (Instantiated().Get() == this) Instantiated() = {};
}

void UserCategoryManager::Update() {
  if (Engine::Time::unscaledTime() >= nextCheckSesion_) CheckUserCategory();
}

void UserCategoryManager::Refresh() {
  const Engine::DateTime now = Engine::DateTime::Now();
  // Adds the wall-clock time since the last mark and then moves the mark, so no span counts twice.
  // Time spent in the background is part of that span.
  SesionSustain->Value(SesionSustain->Value() +
                       static_cast<float>((now - lastSesionUpdateTime_).TotalSeconds()));
  lastSesionUpdateTime_ = now;
}

void UserCategoryManager::Clear() {
  SesionSustain->Value(0.0f);
  lastSesionUpdateTime_ = Engine::DateTime::Now();
}

// Judges the length stored by the previous check and adds the newest span only afterwards. With
// the defaults, the check at 900 s sees about 870 s and stores 900; the one at about 930 s
// classifies.
void UserCategoryManager::CheckUserCategory() {
  const Engine::DateTime now = Engine::DateTime::Now();
  if (IsSet(LastLeaveGame->Value()) && (now - LastLeaveGame->Value()).TotalSeconds() > sesionExpire) {
    Engine::Log::Info("会话过期");
    Clear();
    StartDay1();
    nextCheckSesion_ = kNoMoreChecks;
  } else if (SesionSustain->Value() >= firstCategoryTime) {
    Engine::Log::Info("会话时长足够第一次分类");
    Refresh();
    StartDay1();
    // Stops the checks made by Update; a resume can still call this method directly.
    nextCheckSesion_ = kNoMoreChecks;
  } else {
    Engine::Log::Info("刷新会话, 等待下次检测");
    Refresh();
    nextCheckSesion_ = Engine::Time::unscaledTime() + firstCategoryCheckInterval;
  }
}

void UserCategoryManager::StartDay1() {
  if (day1Routine_.IsRunning()) return;
  day1Routine_ = StartCoroutine(Later(Engine::Ref(this), &UserCategoryManager::Day1Category));
}

void UserCategoryManager::StartDay2() {
  if (day2Routine_.IsRunning()) return;
  day2Routine_ = StartCoroutine(Later(Engine::Ref(this), &UserCategoryManager::Day2Category));
}

void UserCategoryManager::Day1Category() {
  Engine::Log::Warning("Day1Category, " + Engine::DateTime::Now().ToString());
  // Needs a blank user and the exact first date, so a routine that slips past midnight classifies
  // nothing.
  if (userCategory() == blankUser && Engine::DateTime::Today() == Day1Date->Value()) {
    const bool few = totalRewardVideoWatched() < day1CategoryAdUserThreshold;
    SetCategory(few ? noAdUser : adUser);
    OrvoAnalytics::LogEvent("UserCategory", "Day1", few ? "NoAd" : "Ad");
    Engine::Log::Warning("第一天分类:" + GetUserCategoryStr(userCategory()));
    return;
  }
  Engine::Log::Warning("Today is not day1");
}

void UserCategoryManager::Day2Category() {
  Engine::Log::Warning("Day2Category, " + Engine::DateTime::Now().ToString());
  if (IsSet(Day2Date->Value())) {
    Engine::Log::Warning("Today is not day2");
    return;
  }
  // Stored before the category is looked at, so day 2 is used up and reported for paying and ad
  // users too, for example as "IapToIap".
  Day2Date->Value(Engine::DateTime::Today());
  const int old = userCategory();
  if (old != iapUser && old != adUser) {
    // With the default of 8, seven videos give NoAd and eight give Ad.
    SetCategory(totalRewardVideoWatched() < day2CategoryAdUserThreshold ? noAdUser : adUser);
  }
  const std::string text = GetUserCategoryStr(old) + "To" + GetUserCategoryStr(userCategory());
  Engine::Log::Warning("第二天分类:" + text);
  OrvoAnalytics::LogEvent("UserCategory", "Day2", text);
}

void UserCategoryManager::LongTimeCategory() {
  const int old = userCategory();
  // Ad users leave here, so the tenth video reports the change and the eleventh does not.
  if (old == iapUser || old == adUser || totalRewardVideoWatched() < longTimeCategoryAdUserThreshold) return;
  SetCategory(adUser);
  const std::string text = GetUserCategoryStr(old) + "To" + "Ad";
  Engine::Log::Warning("长期分类:" + text);
  OrvoAnalytics::LogEvent("UserCategory", "LongTime", text);
}

void UserCategoryManager::OnVideosChanged(int count) {
  LongTimeCategory();
  // Tests for equality, so the videos after the fourteenth do not send the event again.
  if (count == 14 && Engine::DateTime::Today() == Day1Date->Value()) {
    Engine::AttributionSdk::TrackEvent(Engine::AttributionEvent{AdUser14Token()});
    Engine::Log::Error("是个广告用户" + std::to_string(count));
  }
}

void UserCategoryManager::HaveBeenIap() {
  if (userCategory() == iapUser) {
    OrvoAnalytics::LogEvent("UserCategory", "Iap", "IapToIap");
    Engine::Log::Warning("IapKeep");
  } else {
    // Reported before SetCategory, because the text needs the old category, as in "BlankToIap".
    OrvoAnalytics::LogEvent("UserCategory", "Iap", GetUserCategoryStr(userCategory()) + "ToIap");
    Engine::Log::Warning("TurnToIap");
  }
  SetCategory(iapUser);
}

void UserCategoryManager::AddAdCount() {
  // Writing the value runs OnVideosChanged through the observer, so this call may also change the
  // category.
  TotalRewardVideoWatched->Value(totalRewardVideoWatched() + 1);
}

void UserCategoryManager::OnCloseFullScreenPanel() {
  --showInterstitialRemainCount_;
  if (showInterstitialRemainCount_ > 0) return;
  const Engine::DateTime now = Engine::DateTime::Now();
  // Returns with the counter at 0 or below, so every further close tries again until the interval
  // has passed.
  if ((now - lastShowInterstitial_).TotalSeconds() < showInterstitialInterval) return;
  // Other categories skip the ad but still reach the reset below, so their pacing cycles too.
  if (userCategory() == noAdUser) {
    Engine::Log::Error("弹出插屏");
    if (!Orvo::OrvoAds::IsInterstitialReady()) return;
    Orvo::OrvoAds::ShowInterstitial();
  }
  lastShowInterstitial_ = now;
  showInterstitialRemainCount_ = showInterstitialCountInterval;
}

void UserCategoryManager::OnApplicationPause(bool paused) {
  if (paused) {
    Engine::Log::Warning("OnLeaveGame");
    Refresh();
    LastLeaveGame->Value(Engine::DateTime::Now());
    return;
  }
  Engine::Log::Warning("OnBackGame");
  const Engine::DateTime today = Engine::DateTime::Today();
  // Any later date counts as day 2, not just the next one, as long as none was stored.
  if (IsSet(Day1Date->Value()) && today > Day1Date->Value().Date() && !IsSet(Day2Date->Value())) {
    StartDay2();
  } else if (today < Day1Date->Value()) {
    Engine::Log::Warning("Time error, force Day2Category");
    StartDay2();
  } else {
    CheckUserCategory();
  }
}

}  // namespace Template
