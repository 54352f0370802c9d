/*
 * Drives interstitial and rewarded ads through the mediation SDK and keeps one of each loading.
 * Initialize subscribes and starts the SDK; its initialized event then registers the ad handlers
 * and requests the first loads. After that the handlers request the next load when an ad is hidden
 * or fails to display, and retry a failed load after a growing delay, by way of the
 * MessageManager's queue and a coroutine. The mutex covers the subscriptions and the stored reward
 * callback, while the retry counters are atomic.
 */
#include "services/max_source.h"

#include <cfloat>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "services/message_manager.h"

using Engine::AdEvent;
using Engine::AdEventArgs;
using Engine::AdMediationSdk;

namespace Orvo {
namespace {

std::shared_ptr<MaxSource>& Shared() {
  static std::shared_ptr<MaxSource> source;
  return source;
}

std::string Setting(const char* name) {
  // A missing setting gives a warning and an empty string, so construction still completes.
  if (auto value = Engine::Application::Key(name)) return *value;
  Engine::Log::Warning(std::string("MaxSource: no setting ") + name);
  return {};
}

}  // namespace

std::shared_ptr<MaxSource> MaxSource::instance() {
  if (!Shared()) Shared() = std::make_shared<MaxSource>();
  return Shared();
}

void MaxSource::SetInstance(std::shared_ptr<MaxSource> source) {
  Shared() = std::move(source);
}

MaxSource::MaxSource()
    : interstitialAdUnitId(Setting("AD_INTERSTITIAL_UNIT_ID")),
      rewardedAdUnitId(Setting("AD_REWARDED_UNIT_ID")),
      sdkKey_(Setting("AD_SDK_KEY")) {}

void MaxSource::Initialize() {
  {
    std::lock_guard lock(mutex_);
    // Negative means not subscribed yet; a repeated Initialize adds no second handler but still
    // passes the key and starts the SDK again.
    if (initSubscription_ < 0) {
      std::weak_ptr<MaxSource> weak = weak_from_this();
      std::shared_ptr<MaxSource> self = weak.lock();
      // Held by the SDK: a source that scripts replace stays alive while subscribed.
      initSubscription_ = AdMediationSdk::SubscribeSdkInitialized(
          [self](const Engine::AdSdkConfiguration&) { self->OnSdkInitialized(); });
    }
  }
  AdMediationSdk::SetSdkKey(sdkKey_);
  AdMediationSdk::InitializeSdk();
}

void MaxSource::OnSdkInitialized() {
  {
    std::lock_guard lock(mutex_);
    // A second initialized event must not register the handlers twice, or each ad event would be
    // handled twice; the loads below are still requested again.
    if (eventSubscriptions_.empty()) {
      // Requires a shared_ptr owner, which instance() provides; without one this call throws.
      auto self = shared_from_this();
      auto on = [&](AdEvent event, auto handler) {
        eventSubscriptions_.push_back(AdMediationSdk::Subscribe(event, handler));
      };
      on(AdEvent::InterstitialLoaded, [self](const AdEventArgs&) { self->retryAttemptInter_ = 0; });
      on(AdEvent::InterstitialLoadFailed,
         [self](const AdEventArgs&) { self->RetryAfterFailure(self->retryAttemptInter_, false); });
      on(AdEvent::InterstitialDisplayFailed, [self](const AdEventArgs&) { self->LoadInterstitial(); });
      on(AdEvent::InterstitialHidden, [self](const AdEventArgs&) { self->LoadInterstitial(); });
      on(AdEvent::RewardedLoaded, [self](const AdEventArgs&) { self->retryAttemptRV_ = 0; });
      on(AdEvent::RewardedLoadFailed,
         [self](const AdEventArgs&) { self->RetryAfterFailure(self->retryAttemptRV_, true); });
      on(AdEvent::RewardedDisplayFailed, [self](const AdEventArgs&) { self->LoadRewardedAd(); });
      on(AdEvent::RewardedDisplayed, [](const AdEventArgs&) {});
      on(AdEvent::RewardedClicked, [](const AdEventArgs&) {});
      on(AdEvent::RewardedHidden, [self](const AdEventArgs&) { self->LoadRewardedAd(); });
      on(AdEvent::RewardedReceivedReward, [self](const AdEventArgs&) {
        Callback reward;
        {
          std::lock_guard lock(self->mutex_);
          // Copied under the lock and called after it, because a reward that shows another video
          // takes the same mutex in ShowRewardedVideo.
          reward = self->rewardedAction_;
        }
        if (reward) reward();
      });
    }
  }
  // Opens the two readiness queries, which answer false until now without asking the SDK.
  isInit_ = true;
  LoadRewardedAd();
  // Later interstitial loads follow a display, a dismissal or a failure; none comes before a
  // first load.
  LoadInterstitial();
}

void MaxSource::LoadInterstitial() {
  AdMediationSdk::LoadInterstitial(interstitialAdUnitId);
}
void MaxSource::LoadRewardedAd() {
  AdMediationSdk::LoadRewardedAd(rewardedAdUnitId);
}

float MaxSource::RetryDelay(int attempt) {
  // The delay is 2 to the power of attempt, in seconds: 1 gives 2, 3 gives 8. A float's largest
  // finite power of two is 2^127, so from 128 on the result is FLT_MAX.
  if (attempt >= FLT_MAX_EXP) return FLT_MAX;
  float delay = std::ldexp(1.0f, attempt);
  return std::isfinite(delay) ? delay : FLT_MAX;
}

void MaxSource::RetryAfterFailure(std::atomic<int>& attempt, bool rewarded) {
  int current = attempt.load();
  // Adds exactly one even when threads compete, as a failed exchange reloads current; it stops at
  // INT32_MAX instead of overflowing. The first failure after a successful load goes from 0 to 1
  // and so waits 2 seconds.
  while (current < INT32_MAX && !attempt.compare_exchange_weak(current, current + 1)) {
  }
  float delay = RetryDelay(attempt.load());
  auto endpoint = MessageManager::CurrentEndpoint();
  // Without an endpoint the count has already risen, but no retry is scheduled.
  if (!endpoint) {
    Engine::Log::Error("Cannot find singleton instance of MessageManager in scene or resources");
    return;
  }
  auto self = shared_from_this();
  endpoint->AddActionToQueue(
      [self, delay, rewarded] {
        // The step runs on the main thread, where looking the component up is safe.
        MessageManager* manager = MessageManager::instance();
        // The manager can be gone between the post and this step; the retry is then dropped.
        if (manager == nullptr) return;
        manager->StartCoroutine(rewarded ? self->CheckRewardTimeout(delay)
                                         : self->CheckIntersitialTimeout(delay));
      },
      MessageManager::updateQueue);
}

// The coroutine frame holds a plain this, so the source has to outlive the wait.
Engine::Routine MaxSource::CheckIntersitialTimeout(float seconds) {
  co_await Engine::WaitForSecondsRealtime(seconds);
  LoadInterstitial();
}

Engine::Routine MaxSource::CheckRewardTimeout(float seconds) {
  co_await Engine::WaitForSecondsRealtime(seconds);
  LoadRewardedAd();
}

bool MaxSource::IsInterstitialReady() {
  return isInit_ && AdMediationSdk::IsInterstitialReady(interstitialAdUnitId);
}

bool MaxSource::IsRewardedVideoReady() {
  return isInit_ && AdMediationSdk::IsRewardedAdReady(rewardedAdUnitId);
}

bool MaxSource::ShowInterstitial(Callback) {
  if (!AdMediationSdk::IsInterstitialReady(interstitialAdUnitId)) return false;
  AdMediationSdk::ShowInterstitial(interstitialAdUnitId);
  return true;
}

bool MaxSource::ShowRewardedVideo(Callback onRewarded, Callback) {
  auto platform = Engine::Application::platform();
  // In these two editors the reward is granted at once, with no ad and no SDK call.
  if (platform == Engine::RuntimePlatform::WindowsEditor || platform == Engine::RuntimePlatform::OSXEditor) {
    if (onRewarded) onRewarded();
    return true;
  }
  if (!AdMediationSdk::IsRewardedAdReady(rewardedAdUnitId)) return false;
  {
    std::lock_guard lock(mutex_);
    // Stored before the show, because the reward event reads it, and only once an ad is ready, so
    // a refused show leaves the earlier callback in place.
    rewardedAction_ = std::move(onRewarded);
  }
  AdMediationSdk::ShowRewardedAd(rewardedAdUnitId);
  return true;
}

}  // namespace Orvo
