// Orvo::OrvoAds: the static advertising facade. It keeps one ordered list of source names per
// kind, shows through the first ready source and rotates it to the end, reports each request
// and show to analytics, counts rewarded requests per day (attribution at 5, 10 and 15) and
// hands the callers' callbacks to the main thread through the per-frame action queue.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/persistent_properties.h"
#include "platform/text/date_time.h"
#include "services/ad_source.h"

namespace Orvo {

class OrvoAds {
 public:
  using Callback = AdSource::Callback;

  static constexpr bool debugInEditor = true;
  static inline bool initialized = false;
  static inline bool interstitialSourcesPolling = true;
  static inline bool rewardedVideoSourcesPolling = true;

  static void Initialize();
  static bool IsInterstitialReady();
  static bool ShowInterstitial(Callback onClose = nullptr);
  static bool IsRewardedVideoReady();
  static bool ShowRewardedVideo(Callback onRewarded, Callback onCanceled);
  static void OnPause();
  static void OnResume();

  static void AddSource(std::shared_ptr<AdSource> source);
  // Whether the two dates fall on different days of the year (the year is not compared).
  static bool IsDay(const Engine::DateTime& day1, const Engine::DateTime& day2);

  // A callback that posts `callback` to the per-frame queue of the MessageManager that lives
  // when it is called; safe to call from any thread.
  static Callback MainThreadWrapper(Callback callback);

  // Replaces both lists and the set of all names (after Initialize); for tests and tools.
  static void SetSourceLists(std::vector<std::string> interstitial, std::vector<std::string> rewarded);

  // State, for the host and tests.
  static const std::vector<std::string>& interstitialSources();
  static const std::vector<std::string>& rewardedVideoSources();
  static const std::vector<std::string>& totalSources();
  static std::shared_ptr<AdSource> FindSource(const std::string& name);
  static std::shared_ptr<DateTimePersistentProperty> showRewardAdsdate();
  static std::shared_ptr<IntPersistentProperty> dayRewardAds();
  static std::shared_ptr<IntPersistentProperty> showRewardAdsCount();

  // Back to the state before any Initialize; for tests.
  static void Reset();
};

}  // namespace Orvo
