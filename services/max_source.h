// Orvo::MaxSource: the device's advertising source "max" over the ad-mediation SDK. It starts
// the SDK with the game's SDK key, keeps its rewarded unit loaded, reloads after each display,
// retries failed loads after 2, 4, 8 ... seconds of real time and hands the reward to the
// facade's wrapper. Its event handlers run on the SDK's thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "services/action_queues.h"
#include "services/ad_source.h"

namespace Orvo {

class MaxSource : public AdSource, public std::enable_shared_from_this<MaxSource> {
 public:
  // The shared instance, created on first use; scripts may replace it. A replaced source stays
  // alive while the SDK holds its handlers.
  static std::shared_ptr<MaxSource> instance();
  static void SetInstance(std::shared_ptr<MaxSource> source);

  // Reads the unit ids and the SDK key from the game's settings ("AD_INTERSTITIAL_UNIT_ID",
  // "AD_REWARDED_UNIT_ID", "AD_SDK_KEY").
  MaxSource();

  std::string name() const override { return "max"; }
  // Subscribes the init-complete handler (once per source), passes the key and initialises.
  void Initialize() override;
  bool IsInterstitialReady() override;
  bool ShowInterstitial(Callback onClose) override;
  bool IsRewardedVideoReady() override;
  // The reward callback is stored before the SDK is asked to show, so a reward that the SDK's
  // thread reports at once still finds it.
  bool ShowRewardedVideo(Callback onRewarded, Callback onCanceled) override;
  void OnPause() override {}
  void OnResume() override {}

  void InitializeBannerAds() {}
  void LoadInterstitial();
  void LoadRewardedAd();
  // The retry waits (real time), run on the MessageManager component.
  Engine::Routine CheckIntersitialTimeout(float seconds);
  Engine::Routine CheckRewardTimeout(float seconds);

  // 2 raised to the attempt, in seconds, saturating at the largest float.
  static float RetryDelay(int attempt);

  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  int retryAttemptInter() const { return retryAttemptInter_; }
  int retryAttemptRV() const { return retryAttemptRV_; }
  bool isInit() const { return isInit_; }

 private:
  void OnSdkInitialized();
  // Counts the failure and posts the delayed reload to the per-frame queue.
  void RetryAfterFailure(std::atomic<int>& attempt, bool rewarded);

  std::atomic<int> retryAttemptInter_{0};
  std::atomic<int> retryAttemptRV_{0};
  std::atomic<bool> isInit_{false};
  std::string sdkKey_;

  std::mutex mutex_;
  Callback rewardedAction_;
  int initSubscription_ = -1;
  std::vector<int> eventSubscriptions_;
};

}  // namespace Orvo
