/*
 * Serves ad requests by walking a list of source names in order until one source accepts the show.
 * Initialize loads the daily counters, chooses the editor or device source and finally sets
 * `initialized`, which gates the readiness, show, pause and resume calls. The lists hold only
 * names, and each use looks the name up in one shared registry, so a listed name without a
 * registered source is skipped. A show request logs "Check" before any source is tried and "Show"
 * once one accepts. Lists set through SetSourceLists must come after Initialize, which overwrites
 * them.
 */
#include "services/orvo_ads.h"

#include <algorithm>

#include "core/timer.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "services/adjust_analytics.h"
#include "services/dummy_source.h"
#include "services/main_thread_callback.h"
#include "services/max_source.h"
#include "services/message_manager.h"
#include "services/orvo_analytics.h"

namespace Orvo {
namespace {

// `totalSources` is derived from the two per-kind lists and must be rebuilt with FillTotalSources
// when either is replaced; rotating a list needs no rebuild, since the names stay the same. The
// three counter pointers stay null until Initialize or EnsureCounters creates them.
struct State {
  std::map<std::string, std::shared_ptr<AdSource>> supportedSources;
  std::vector<std::string> dummySources{"dummy"};
  std::vector<std::string> interstitialSources;
  std::vector<std::string> rewardedVideoSources;
  std::vector<std::string> totalSources;
  std::shared_ptr<DateTimePersistentProperty> showRewardAdsdate;
  std::shared_ptr<IntPersistentProperty> dayRewardAds;
  std::shared_ptr<IntPersistentProperty> showRewardAdsCount;
};

// The state is built on first use, so calls from other static initialisers find it constructed.
State& S() {
  static State state;
  return state;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ",";
    out += names[i];
  }
  return out;
}

// Copies the name out before the erase, which shifts later elements into its place. Index 0 of {a,
// ghost, b} gives {ghost, b, a}. The index must be in range.
void MoveToEnd(std::vector<std::string>& list, size_t index) {
  std::string name = list[index];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  list.push_back(std::move(name));
}

// The member pointer lets one loop serve both ad kinds. It stops at the first ready source; an
// empty list or only unknown names give false.
bool AnyReady(const std::vector<std::string>& list, bool (AdSource::*ready)()) {
  if (!OrvoAds::initialized) return false;
  for (const auto& name : list) {
    auto it = S().supportedSources.find(name);
    if (it != S().supportedSources.end() && ((*it->second).*ready)()) return true;
  }
  return false;
}

// The daily counters, also when `initialized` was set without Initialize (scripts may write it):
// created from their stored values, without the daily reset that only Initialize does.
void EnsureCounters() {
  State& s = S();
  // Each property is created only if missing, so the objects made by Initialize stay in use.
  if (!s.showRewardAdsdate) {
    s.showRewardAdsdate =
        DateTimePersistentProperty::Create("_TruckShowRewardAdsdate", Engine::DateTime::MinValue(), false);
  }
  if (!s.dayRewardAds) s.dayRewardAds = IntPersistentProperty::Create("_TruckDayRewardAds", 0, false);
  if (!s.showRewardAdsCount)
    s.showRewardAdsCount = IntPersistentProperty::Create("_TruckShowRewardCount", 0, false);
}

// Keeps the first occurrence of each name, interstitial names first: {a} and {a, b} give {a, b}. A
// source that serves both kinds is therefore initialised, paused and resumed once per pass.
void FillTotalSources() {
  State& s = S();
  s.totalSources.clear();
  for (const auto* list : {&s.interstitialSources, &s.rewardedVideoSources}) {
    for (const auto& name : *list) {
      if (std::find(s.totalSources.begin(), s.totalSources.end(), name) == s.totalSources.end())
        s.totalSources.push_back(name);
    }
  }
}

}  // namespace

// Only names change here. Sources must be registered through AddSource, and this call does not
// initialise them.
void OrvoAds::SetSourceLists(std::vector<std::string> interstitial, std::vector<std::string> rewarded) {
  S().interstitialSources = std::move(interstitial);
  S().rewardedVideoSources = std::move(rewarded);
  FillTotalSources();
}

void OrvoAds::Initialize() {
  State& s = S();
  Engine::Log::Info("OrvoAds Initializing...");
  s.showRewardAdsdate =
      DateTimePersistentProperty::Create("_TruckShowRewardAdsdate", Engine::DateTime::MinValue(), false);
  Engine::Log::Info("showRewardAdsdate ::::::::    " + s.showRewardAdsdate->Value().ToString());
  s.dayRewardAds = IntPersistentProperty::Create("_TruckDayRewardAds", 0, false);
  s.showRewardAdsCount = IntPersistentProperty::Create("_TruckShowRewardCount", 0, false);

  Engine::DateTime now = Engine::DateTime::Now();
  // MinValue is the default for a missing date, so a date not above it means a first run and both
  // counters start at 0.
  if (!(s.showRewardAdsdate->Value() > Engine::DateTime::MinValue())) {
    s.showRewardAdsdate->Value(now);
    s.dayRewardAds->Value(0);
    s.showRewardAdsCount->Value(0);
  } else if (IsDay(s.showRewardAdsdate->Value(), now)) {
    // IsDay returned true, so the day number changed: stored values 2 and 7 become 3 and 0. On an
    // unchanged day number neither branch runs, and the stored date keeps the time of the earlier
    // start.
    s.showRewardAdsdate->Value(now);
    s.dayRewardAds->Value(s.dayRewardAds->Value() + 1);
    s.showRewardAdsCount->Value(0);
  }

  // AddSource ignores a name that is already present, so a repeated Initialize has to empty the
  // registry first.
  s.supportedSources.clear();
  if (Engine::Application::isEditor()) {
    AddSource(DummySource::instance());
    s.interstitialSources = s.dummySources;
    s.rewardedVideoSources = s.dummySources;
  } else {
    AddSource(MaxSource::instance());
    s.interstitialSources = {"max"};
    s.rewardedVideoSources = {"max"};
  }

  FillTotalSources();
  for (const auto& name : s.totalSources) {
    if (auto source = FindSource(name)) source->Initialize();
  }
  // Set last, so a source that asks for readiness or a show from within its own Initialize still
  // gets false the first time.
  initialized = true;
}

// The first source registered under a name wins; null sources and later duplicates are ignored.
void OrvoAds::AddSource(std::shared_ptr<AdSource> source) {
  if (!source) return;
  std::string name = source->name();
  if (S().supportedSources.count(name) != 0) return;
  Engine::Log::Info("add global ad source: " + name);
  S().supportedSources.emplace(name, std::move(source));
}

// True means the day numbers differ, which Initialize reads as the start of a new day: 70 and 71
// give true, 70 and 70 give false.
bool OrvoAds::IsDay(const Engine::DateTime& day1, const Engine::DateTime& day2) {
  Engine::Log::Error("      ::::     " + std::to_string(day1.DayOfYear()) + "   " +
                     std::to_string(day2.DayOfYear()));
  return day1.DayOfYear() != day2.DayOfYear();
}

bool OrvoAds::IsInterstitialReady() {
  return AnyReady(S().interstitialSources, &AdSource::IsInterstitialReady);
}

bool OrvoAds::IsRewardedVideoReady() {
  return AnyReady(S().rewardedVideoSources, &AdSource::IsRewardedVideoReady);
}

// An empty callback becomes a callable that does nothing, so sources can invoke what they get and
// nothing is posted.
OrvoAds::Callback OrvoAds::MainThreadWrapper(Callback callback) {
  if (!callback) return [] {};
  return MainThreadCallback::PostingWrapper(std::move(callback));
}

bool OrvoAds::ShowInterstitial(Callback onClose) {
  if (!initialized) return false;
  State& s = S();
  OrvoAnalytics::LogEvent("Ads", "Interstitial", std::string("Check"));
  Engine::Log::Info("ShowInterstitial: " + Joined(s.interstitialSources));
  // Wrapped once before the loop, because the same callback is offered to each source in turn
  // until one accepts.
  Callback close = MainThreadWrapper(std::move(onClose));
  for (size_t i = 0; i < s.interstitialSources.size(); ++i) {
    auto source = FindSource(s.interstitialSources[i]);
    if (!source || !source->ShowInterstitial(close)) continue;
    OrvoAnalytics::LogEvent("Ads", "Interstitial", std::string("Show"));
    // Rotation reorders the list being walked, so the loop must end right after it.
    if (interstitialSourcesPolling) MoveToEnd(s.interstitialSources, i);
    return true;
  }
  return false;
}

bool OrvoAds::ShowRewardedVideo(Callback onRewarded, Callback onCanceled) {
  if (!initialized) return false;
  State& s = S();
  OrvoAnalytics::LogEvent("Ads", "RewardedVideo", std::string("Check"));
  Engine::Log::Info("ShowRewardedVideo: " + Joined(s.rewardedVideoSources));
  EnsureCounters();
  // Counts requests, not shows: the number is raised and stored before any source is tried, so it
  // grows even when the method returns false.
  int count = s.showRewardAdsCount->Value() + 1;
  s.showRewardAdsCount->Value(count);
  // Exact comparison makes a milestone fire on one request only: moving from 4 to 5 reports
  // "Ads5User", moving from 5 to 6 reports nothing.
  const char* milestone = count == 5    ? "Ads5User"
                          : count == 10 ? "Ads10User"
                          : count == 15 ? "Ads15User"
                                        : nullptr;
  if (milestone != nullptr) {
    GameLogic::AdjustAnalytics::LogAdEvent(milestone);
    Engine::Log::Error(std::string(milestone) + ":" + std::to_string(s.dayRewardAds->Value()) + "  " +
                       std::to_string(count));
  }
  Callback reward = MainThreadWrapper(std::move(onRewarded));
  Callback cancel = MainThreadWrapper(std::move(onCanceled));
  for (size_t i = 0; i < s.rewardedVideoSources.size(); ++i) {
    auto source = FindSource(s.rewardedVideoSources[i]);
    if (!source || !source->ShowRewardedVideo(reward, cancel)) continue;
    OrvoAnalytics::LogEvent("Ads", "RewardedVideo", std::string("Show"));
    // The second event is held back for half a second and carries the integer value 0.
    Template::Timer::Register(0.5f, [] { OrvoAnalytics::LogEvent("Ads", "RewardedVideo_Show", 0); });
    if (rewardedVideoSourcesPolling) MoveToEnd(s.rewardedVideoSources, i);
    return true;
  }
  return false;
}

void OrvoAds::OnPause() {
  if (!initialized) return;
  for (const auto& name : S().totalSources) {
    if (auto source = FindSource(name)) source->OnPause();
  }
}

void OrvoAds::OnResume() {
  if (!initialized) return;
  for (const auto& name : S().totalSources) {
    if (auto source = FindSource(name)) source->OnResume();
  }
}

// This getter and the next two return references to the live lists, so a later show,
// SetSourceLists or Reset changes what the caller sees.
const std::vector<std::string>& OrvoAds::interstitialSources() {
  return S().interstitialSources;
}
const std::vector<std::string>& OrvoAds::rewardedVideoSources() {
  return S().rewardedVideoSources;
}
const std::vector<std::string>& OrvoAds::totalSources() {
  return S().totalSources;
}

// Returns null for an unregistered name; callers must test the result.
std::shared_ptr<AdSource> OrvoAds::FindSource(const std::string& name) {
  auto it = S().supportedSources.find(name);
  return it == S().supportedSources.end() ? nullptr : it->second;
}

// The three counter getters return null until the counters have been created.
std::shared_ptr<DateTimePersistentProperty> OrvoAds::showRewardAdsdate() {
  return S().showRewardAdsdate;
}
std::shared_ptr<IntPersistentProperty> OrvoAds::dayRewardAds() {
  return S().dayRewardAds;
}
std::shared_ptr<IntPersistentProperty> OrvoAds::showRewardAdsCount() {
  return S().showRewardAdsCount;
}

// Drops sources, lists and counter objects and restores both rotation flags. It does not set the
// stored counters back to 0.
void OrvoAds::Reset() {
  S() = State();
  initialized = false;
  interstitialSourcesPolling = true;
  rewardedVideoSourcesPolling = true;
}

}  // namespace Orvo
