// Stand-in of the ad-mediation SDK: SDK key, initialisation with its init-complete event, and
// load / ready / show per ad unit. Every event is delivered on the SDK's own thread, as on a
// device; Flush (an early step of every frame) waits for the deliveries and completes the loads
// asked for until then, so tests and frames stay deterministic.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

enum class AdEvent {
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialDisplayFailed,
  InterstitialHidden,
  RewardedLoaded,
  RewardedLoadFailed,
  RewardedDisplayFailed,
  RewardedDisplayed,
  RewardedClicked,
  RewardedHidden,
  RewardedReceivedReward,
};

const char* AdEventName(AdEvent event);  // "InterstitialLoaded", ...

// What an event passes: the unit, the ad or error information and, for a reward, the reward.
struct AdEventArgs {
  std::string adUnitId;
  std::string networkName = "standin";
  int errorCode = 0;
  std::string errorMessage;
  std::string rewardLabel;
  int rewardAmount = 0;
};

struct AdSdkConfiguration {
  std::string countryCode = "US";
};

class AdMediationSdk {
 public:
  using InitHandler = std::function<void(const AdSdkConfiguration&)>;
  using EventHandler = std::function<void(const AdEventArgs&)>;

  // Subscriptions are recorded as "SubscribeSdkInitialized" and "Subscribe" {event name}; the
  // id serves Unsubscribe. Handlers run on the SDK thread, in subscription order.
  static int SubscribeSdkInitialized(InitHandler handler);
  static int Subscribe(AdEvent event, EventHandler handler);
  static void Unsubscribe(int subscriptionId);
  static size_t SubscriberCount(AdEvent event);
  static size_t SdkInitializedSubscriberCount();

  static void SetSdkKey(std::string_view sdkKey);  // "SetSdkKey" {key}
  static void InitializeSdk();                     // "InitializeSdk"
  static bool IsInitialized();

  // "LoadInterstitial" / "LoadRewardedAd" {unit}; each leads to one loaded or load-failed event.
  // With auto-respond on, the load completes (unit ready, loaded event) at the next Flush.
  static void LoadInterstitial(std::string_view adUnitId);
  static void LoadRewardedAd(std::string_view adUnitId);
  // Answered at once; not recorded (readiness is polled).
  static bool IsInterstitialReady(std::string_view adUnitId);
  static bool IsRewardedAdReady(std::string_view adUnitId);
  // "ShowInterstitial" / "ShowRewardedAd" {unit}; leads to a hidden or display-failed event.
  static void ShowInterstitial(std::string_view adUnitId);
  static void ShowRewardedAd(std::string_view adUnitId);

  // Answering. With auto-respond on (the default, for the runner) initialisation completes,
  // every load succeeds and makes its unit ready, and a show consumes the ad, then reports
  // displayed, the reward (rewarded units) and hidden. With it off nothing is answered by
  // itself: tests set readiness and fire the events they want.
  static void SetAutoRespond(bool autoRespond);
  static void SetReady(std::string_view adUnitId, bool ready);
  // Deliver on the SDK thread; callable from any thread, returns at once.
  static void FireSdkInitialized();
  static void Fire(AdEvent event, const AdEventArgs& args);
  // Waits until every delivery posted so far, and what those posted, has run; then completes the
  // loads asked for until then and waits for their deliveries too.
  static void Flush();

  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  // Ends the SDK thread after its pending deliveries, drops subscriptions, state and records.
  static void Reset();
};

}  // namespace Engine
