#include "services/max_source.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/time.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Engine::AdEvent;
using Engine::AdEventArgs;
using Engine::AdMediationSdk;

class MaxSourceTest : public ServicesTest {
 protected:
  // A device scene: the queue component initialises the facade and with it this source.
  void StartSdk() {
    // The component has to exist before the init event fires: its Awake makes the source subscribe
    // and call InitializeSdk.
    CreateManager();
    AdMediationSdk::FireSdkInitialized();
    // Waits for the SDK's thread, so the event subscriptions and the first loads are recorded
    // before the test goes on.
    AdMediationSdk::Flush();
  }
  static size_t Loads(const char* what) { return AdMediationSdk::Calls(what).size(); }
  void Fire(AdEvent event, const char* unit) {
    AdEventArgs args;
    args.adUnitId = unit;
    AdMediationSdk::Fire(event, args);
    AdMediationSdk::Flush();
  }
  // Real seconds until the next rewarded load request, stepping 0.25 s frames.
  double SecondsUntilRewardedLoad() {
    // Loads made earlier, such as the one at initialisation, are counted first, so only a new
    // request ends the loop.
    size_t before = Loads("LoadRewardedAd");
    double start = world_.clock().Now();
    while (Loads("LoadRewardedAd") == before && world_.clock().Now() - start < 60.0) Step(1, 0.25);
    // With no request the loop gives up after 60 simulated seconds, and the caller's upper bound
    // then fails instead of the test hanging.
    return world_.clock().Now() - start;
  }
};

TEST_F(MaxSourceTest, StartsTheSdkWithItsSettingsAndSubscribesInOrder) {
  CreateManager();
  std::vector<std::string> names;
  for (const auto& c : AdMediationSdk::Calls()) names.push_back(c.name);
  // The subscription comes before InitializeSdk, so an initialisation that completes at once still
  // finds its handler.
  EXPECT_EQ(names, (std::vector<std::string>{"SubscribeSdkInitialized", "SetSdkKey", "InitializeSdk"}));
  EXPECT_EQ(AdMediationSdk::Calls("SetSdkKey").at(0).args, std::vector<std::string>{kSdkKey});
  // Asking the SDK to initialise is not enough; the flag waits for the completion event.
  EXPECT_FALSE(MaxSource::instance()->isInit());

  AdMediationSdk::FireSdkInitialized();
  AdMediationSdk::Flush();
  std::vector<std::string> subscribed;
  for (const auto& c : AdMediationSdk::Calls("Subscribe")) subscribed.push_back(c.args.at(0));
  EXPECT_EQ(subscribed,
            (std::vector<std::string>{"InterstitialLoaded", "InterstitialLoadFailed",
                                      "InterstitialDisplayFailed", "InterstitialHidden", "RewardedLoaded",
                                      "RewardedLoadFailed", "RewardedDisplayFailed", "RewardedDisplayed",
                                      "RewardedClicked", "RewardedHidden", "RewardedReceivedReward"}));
  EXPECT_TRUE(MaxSource::instance()->isInit());
  EXPECT_EQ(AdMediationSdk::Calls("LoadRewardedAd").at(0).args, std::vector<std::string>{kRewardUnit});
  // The first interstitial is asked for too, so one can be ready before any display.
  ASSERT_EQ(Loads("LoadInterstitial"), 1u);
  EXPECT_EQ(AdMediationSdk::Calls("LoadInterstitial").at(0).args, std::vector<std::string>{kInterUnit});
}

TEST_F(MaxSourceTest, SecondInitializeSubscribesNothingTwice) {
  StartSdk();
  // The second call does reach the SDK again, hence two InitializeSdk calls below, but it adds no
  // handler. A doubled handler would run twice for one event, for example paying a reward twice.
  OrvoAds::Initialize();
  AdMediationSdk::FireSdkInitialized();
  AdMediationSdk::Flush();
  EXPECT_EQ(AdMediationSdk::SdkInitializedSubscriberCount(), 1u);
  for (AdEvent e : {AdEvent::InterstitialLoaded, AdEvent::RewardedHidden, AdEvent::RewardedReceivedReward})
    EXPECT_EQ(AdMediationSdk::SubscriberCount(e), 1u) << Engine::AdEventName(e);
  EXPECT_EQ(AdMediationSdk::Calls("InitializeSdk").size(), 2u);
}

TEST_F(MaxSourceTest, NotReadyBeforeTheSdkReportsItsInitialisation) {
  CreateManager();
  // Both units are ready in the SDK itself, so the false results below come from the source's own
  // wait for initialisation.
  AdMediationSdk::SetReady(kRewardUnit, true);
  AdMediationSdk::SetReady(kInterUnit, true);
  EXPECT_FALSE(OrvoAds::IsRewardedVideoReady());
  EXPECT_FALSE(OrvoAds::IsInterstitialReady());
  AdMediationSdk::FireSdkInitialized();
  AdMediationSdk::Flush();
  EXPECT_TRUE(OrvoAds::IsRewardedVideoReady());
  EXPECT_TRUE(OrvoAds::IsInterstitialReady());
}

TEST_F(MaxSourceTest, FailedLoadsRetryAfterDoublingRealTimeWaits) {
  StartSdk();
  // With game time stopped, a wait on scaled time would never end and the helper would run to its
  // limit.
  Engine::Time::SetTimeScale(0.0f);  // the waits count real time
  std::vector<double> waits;
  // Failures 1, 2 and 3 without a successful load between them wait 2, 4 and 8 seconds.
  for (int i = 0; i < 3; ++i) {
    Fire(AdEvent::RewardedLoadFailed, kRewardUnit);
    waits.push_back(SecondsUntilRewardedLoad());
  }
  // A successful load sets the count back to 0, so the next failure is attempt 1 again and waits 2
  // seconds, not 16.
  Fire(AdEvent::RewardedLoaded, kRewardUnit);
  EXPECT_EQ(MaxSource::instance()->retryAttemptRV(), 0);
  Fire(AdEvent::RewardedLoadFailed, kRewardUnit);
  waits.push_back(SecondsUntilRewardedLoad());
  Engine::Time::SetTimeScale(1.0f);
  const std::vector<double> expected{2, 4, 8, 2};
  ASSERT_EQ(waits.size(), expected.size());
  for (size_t i = 0; i < waits.size(); ++i) {
    // The step's turn in the frame queue takes one frame, then the wait starts.
    EXPECT_GE(waits[i], expected[i]) << i;
    // The slack is three frames of 0.25 s, so a 2 second wait may measure 2.0 to 2.75.
    EXPECT_LE(waits[i], expected[i] + 0.75) << i;
  }
}

TEST_F(MaxSourceTest, InterstitialFailureRetriesTheInterstitialUnit) {
  StartSdk();
  Fire(AdEvent::InterstitialLoadFailed, kInterUnit);
  // Ten frames of 0.25 s cover the queue turn and the first wait of 2 seconds.
  world_.StepSeconds(2.5, 0.25);
  EXPECT_EQ(AdMediationSdk::Calls("LoadInterstitial").at(0).args, std::vector<std::string>{kInterUnit});
  EXPECT_EQ(MaxSource::instance()->retryAttemptInter(), 1);
}

TEST_F(MaxSourceTest, RetryDelaySaturatesInsteadOfOverflowing) {
  EXPECT_EQ(MaxSource::RetryDelay(1), 2.0f);
  EXPECT_EQ(MaxSource::RetryDelay(3), 8.0f);
  // 2 to the 127th is the largest power of two a float holds; one attempt more would overflow to
  // infinity, so 128 and above give FLT_MAX.
  EXPECT_EQ(MaxSource::RetryDelay(127), std::ldexp(1.0f, 127));
  EXPECT_EQ(MaxSource::RetryDelay(128), FLT_MAX);
  EXPECT_EQ(MaxSource::RetryDelay(INT_MAX), FLT_MAX);
}

TEST_F(MaxSourceTest, HiddenAndDisplayFailedReloadAtOnce) {
  StartSdk();
  // Initialisation already asked for one load of each unit, so the test compares with a count
  // taken here.
  size_t rewarded = Loads("LoadRewardedAd");
  Fire(AdEvent::RewardedHidden, kRewardUnit);
  Fire(AdEvent::RewardedDisplayFailed, kRewardUnit);
  // No frame is stepped in between, so these two loads cannot have gone through the queue or a
  // retry wait.
  EXPECT_EQ(Loads("LoadRewardedAd"), rewarded + 2);
  size_t interstitial = Loads("LoadInterstitial");
  Fire(AdEvent::InterstitialHidden, kInterUnit);
  Fire(AdEvent::InterstitialDisplayFailed, kInterUnit);
  EXPECT_EQ(Loads("LoadInterstitial"), interstitial + 2);
}

TEST_F(MaxSourceTest, RetryWithoutQueueComponentIsLoggedAndDropped) {
  OrvoAds::Initialize();  // by a script, no queue component
  AdMediationSdk::FireSdkInitialized();
  AdMediationSdk::Flush();
  Fire(AdEvent::RewardedLoadFailed, kRewardUnit);
  // Well past the first wait of 2 seconds, so a retry that had been queued would show up as a
  // second load.
  world_.StepSeconds(5.0, 0.25);
  EXPECT_EQ(Loads("LoadRewardedAd"), 1u);
  EXPECT_TRUE(
      world_.log().Contains(Engine::LogType::Error, "Cannot find singleton instance of MessageManager"));
}

// A reward reported on the SDK's thread (fired from yet another thread) reaches the caller's
// callback once per event, on the main thread, at the queue's next turn.
TEST_F(MaxSourceTest, RewardFromTheSdkThreadRunsTheCallbackOnTheMainThread) {
  StartSdk();
  AdMediationSdk::SetReady(kRewardUnit, true);
  const auto mainThread = std::this_thread::get_id();
  int rewards = 0;
  // Once false it stays false, so a single callback off the main thread is enough to fail the
  // test.
  bool onMain = true;
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo(
      [&] {
        ++rewards;
        onMain = onMain && std::this_thread::get_id() == mainThread;
      },
      nullptr));
  EXPECT_EQ(AdMediationSdk::Calls("ShowRewardedAd").at(0).args, std::vector<std::string>{kRewardUnit});
  std::thread foreign([] {
    AdEventArgs args;
    args.adUnitId = kRewardUnit;
    args.rewardLabel = "coin";
    args.rewardAmount = 5;
    AdMediationSdk::Fire(AdEvent::RewardedReceivedReward, args);
  });
  foreign.join();
  // The event has been fired, but the callback waits for a queue turn, and no frame has run yet.
  EXPECT_EQ(rewards, 0);
  Step();  // the frame flushes the SDK's deliveries before the queue runs
  EXPECT_EQ(rewards, 1);
  Step(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(onMain);
  // A second event without a new show pays again: the stored callback is not used up by the first
  // reward.
  Fire(AdEvent::RewardedReceivedReward, kRewardUnit);
  Step();
  EXPECT_EQ(rewards, 2);
}

TEST_F(MaxSourceTest, ShowsNeedAReadyUnit) {
  StartSdk();
  // Nothing has been marked ready, so the show returns false and the SDK is never asked.
  EXPECT_FALSE(OrvoAds::ShowRewardedVideo([] {}, nullptr));
  EXPECT_FALSE(OrvoAds::ShowInterstitial());
  EXPECT_TRUE(AdMediationSdk::Calls("ShowRewardedAd").empty());
  AdMediationSdk::SetReady(kInterUnit, true);
  EXPECT_TRUE(OrvoAds::ShowInterstitial());
  EXPECT_EQ(AdMediationSdk::Calls("ShowInterstitial").size(), 1u);
}

TEST_F(MaxSourceTest, DesktopEditorGrantsTheRewardAtOnce) {
  // In both desktop editors the callback runs inside the show call, with no SDK event or frame
  // needed.
  for (auto platform : {Engine::RuntimePlatform::WindowsEditor, Engine::RuntimePlatform::OSXEditor}) {
    SetFacts(platform);
    auto source = std::make_shared<MaxSource>();
    int rewards = 0;
    EXPECT_TRUE(source->ShowRewardedVideo([&] { ++rewards; }, nullptr));
    // A null reward callback is accepted: the show still returns true and the count stays at 1.
    EXPECT_TRUE(source->ShowRewardedVideo(nullptr, nullptr));
    EXPECT_EQ(rewards, 1);
  }
  EXPECT_TRUE(AdMediationSdk::Calls("ShowRewardedAd").empty());
}

TEST_F(MaxSourceTest, AutoRespondingSdkShowsARewardedVideoEndToEnd) {
  // Set before the manager is created, so the SDK also answers the initialisation and the first
  // load by itself.
  AdMediationSdk::SetAutoRespond(true);
  CreateManager();
  Step();
  ASSERT_TRUE(OrvoAds::IsRewardedVideoReady());
  int rewards = 0;
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo([&] { ++rewards; }, nullptr));
  Step(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(OrvoAds::IsRewardedVideoReady());  // hidden, then loaded again
  // One load at initialisation and one after the video was hidden.
  EXPECT_EQ(Loads("LoadRewardedAd"), 2u);
}

}  // namespace
}  // namespace Orvo::Testing
