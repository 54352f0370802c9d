/*
 * Exercises the ad facade against simulated preferences, clock, SDKs and frames, and checks
 * results through recorded SDK calls and log lines. Most tests let CreateManager bring the facade
 * up, while some call Initialize themselves or set the flag directly. The platform has to be
 * chosen before that, since initialisation picks the source from it. Callbacks and timers advance
 * only through Step, so a check placed before a Step shows what happened inside the show call
 * itself.
 */
#include "services/orvo_ads.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Engine::DateTime;

// Returns the first argument of each recorded design event, in call order, so tests can compare
// the exact sequence.
std::vector<std::string> Designs() {
  std::vector<std::string> out;
  for (const auto& c : Engine::GameAnalyticsSdk::Calls("DesignEvent")) out.push_back(c.args.at(0));
  return out;
}

// Does the same for attribution: the first argument of each tracked event, in call order.
std::vector<std::string> Tracked() {
  std::vector<std::string> out;
  for (const auto& c : Engine::AttributionSdk::Calls("TrackEvent")) out.push_back(c.args.at(0));
  return out;
}

// A source that tests steer: readiness, show answers and the callbacks it got.
class FakeSource : public AdSource {
 public:
  explicit FakeSource(std::string n) : name_(std::move(n)) {}
  std::string name() const override { return name_; }
  void Initialize() override { ++initialized; }
  bool IsInterstitialReady() override { return ready; }
  // Counts the attempt even when it refuses, and runs the callback inside the call. A refusal
  // returns false, which makes the facade go on to the next name.
  bool ShowInterstitial(Callback onClose) override {
    ++shows;
    if (ready && onClose) onClose();
    return ready;
  }
  bool IsRewardedVideoReady() override { return ready; }
  // The cancel callback is left unnamed because this source never cancels.
  bool ShowRewardedVideo(Callback onRewarded, Callback) override {
    ++shows;
    if (ready && onRewarded) onRewarded();
    return ready;
  }
  void OnPause() override { ++pauses; }
  void OnResume() override {}

  // One flag steers both ad kinds, for readiness as well as for show results.
  bool ready = true;
  int initialized = 0;
  int shows = 0;
  int pauses = 0;

 private:
  std::string name_;
};

class OrvoAdsTest : public ServicesTest {
 protected:
  // Call it before CreateManager or Initialize; a later change would not replace the source
  // already chosen.
  void UseEditor() { SetFacts(Engine::RuntimePlatform::LinuxEditor); }
};

// Each row seeds the stored values, starts the facade at `now` and compares all three counters.
// The new year row goes from day 365 to day 1, so the day counter rises from 1 to 2 and the
// request count falls from 3 to 0.
TEST_F(OrvoAdsTest, DailyCountsResetOnlyAtTheFirstStartOfANewDayOfTheYear) {
  struct Case {
    std::string label;
    bool stored;
    DateTime storedDate;
    int storedDays, storedCount;
    DateTime now;
    DateTime expectDate;
    int expectDays, expectCount;
  };
  const DateTime morning(2024, 3, 10, 8, 0, 0), evening(2024, 3, 10, 20, 0, 0), next(2024, 3, 11, 9, 0, 0);
  const DateTime lastYear(2023, 3, 11, 9, 0, 0);  // day 70, as 10 March of the leap year 2024
  const std::vector<Case> cases = {
      {"first run", false, {}, 0, 0, morning, morning, 0, 0},
      {"same day", true, morning, 2, 7, evening, morning, 2, 7},
      {"next day", true, evening, 2, 7, next, next, 3, 0},
      {"same day of another year", true, lastYear, 4, 9, morning, lastYear, 4, 9},
      {"new year's day", true, DateTime(2023, 12, 31, 22, 0, 0), 1, 3, DateTime(2024, 1, 1, 6, 0, 0),
       DateTime(2024, 1, 1, 6, 0, 0), 2, 0},
  };
  UseEditor();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears what the previous row stored, so that the "first run" condition depends on the row
    // alone.
    Engine::PlayerPrefs::DeleteAll();
    if (c.stored) {
      DateTimePersistentProperty::Create("_TruckShowRewardAdsdate")->Value(c.storedDate);
      IntPersistentProperty::Create("_TruckDayRewardAds")->Value(c.storedDays);
      IntPersistentProperty::Create("_TruckShowRewardCount")->Value(c.storedCount);
    }
    // The clock must be set before Initialize, which reads the current time once.
    SetLocalNow(c.now);
    OrvoAds::Initialize();
    EXPECT_EQ(OrvoAds::showRewardAdsdate()->Value(), c.expectDate);
    EXPECT_EQ(OrvoAds::dayRewardAds()->Value(), c.expectDays);
    EXPECT_EQ(OrvoAds::showRewardAdsCount()->Value(), c.expectCount);
    // Stored at once: a fresh value reads the same.
    EXPECT_EQ(IntPersistentProperty::Create("_TruckShowRewardCount")->Value(), c.expectCount);
  }
}

// Also proves that a refused request leaves no trace: no analytics call and no stored counter,
// because the flag is tested before either. The three frames would give a wrongly posted callback
// time to run.
TEST_F(OrvoAdsTest, EverythingAnswersFalseBeforeInitialisation) {
  bool called = false;
  EXPECT_FALSE(OrvoAds::IsInterstitialReady());
  EXPECT_FALSE(OrvoAds::IsRewardedVideoReady());
  EXPECT_FALSE(OrvoAds::ShowInterstitial([&] { called = true; }));
  EXPECT_FALSE(OrvoAds::ShowRewardedVideo([&] { called = true; }, nullptr));
  OrvoAds::OnPause();
  Step(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(Engine::GameAnalyticsSdk::Calls().empty());
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("_TruckShowRewardCount"));
}

TEST_F(OrvoAdsTest, SixteenRequestsWithNothingReadyTrackAttributionAtFiveTenAndFifteen) {
  CreateManager();  // a device: the mediation source, whose SDK never initialises here
  // Sixteen goes one past the last milestone, showing that nothing more is tracked after 15.
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(OrvoAds::ShowRewardedVideo([] {}, [] {}));
  EXPECT_EQ(OrvoAds::showRewardAdsCount()->Value(), 16);
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"tok005", "tok010", "tok015"}));
  // The text is the milestone, the day counter (0 on a first run) and the request count.
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Error, "Ads10User:0  10"));
  auto designs = Designs();
  EXPECT_EQ(std::count(designs.begin(), designs.end(), "Ads:RewardedVideo:Check"), 16);
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Log, "ShowRewardedVideo: max"));
}

// The rewarded road in the editor: check, count, wrap, show through the dummy source, rotate,
// and the callback runs from the per-frame queue, never inside the show call.
TEST_F(OrvoAdsTest, EditorRewardedShowRunsTheCallbackFromTheFrameQueue) {
  UseEditor();
  CreateManager();
  EXPECT_TRUE(world_.log().Contains("[DummySource] initialized"));
  int rewards = 0, cancels = 0;
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo([&] { ++rewards; }, [&] { ++cancels; }));
  // Still 0 when the show call has returned: the reward waits in the queue for the next frame.
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Designs(), (std::vector<std::string>{"Ads:RewardedVideo:Check", "Ads:RewardedVideo:Show"}));
  EXPECT_EQ(OrvoAds::showRewardAdsCount()->Value(), 1);
  Step();
  EXPECT_EQ(rewards, 1);
  Step(60);  // past 0.5 s of game time
  // Sixty more frames must not run the reward a second time.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(Designs().back(), "Ads:RewardedVideo_Show:0");
}

TEST_F(OrvoAdsTest, DelayedShowEventWaitsForGameTime) {
  UseEditor();
  CreateManager();
  // A time scale of 0 stops game time while frames go on, so 120 frames do not release the
  // half-second timer.
  Engine::Time::SetTimeScale(0.0f);
  OrvoAds::ShowRewardedVideo(nullptr, nullptr);
  Step(120);
  EXPECT_EQ(Designs().back(), "Ads:RewardedVideo:Show");
  Engine::Time::SetTimeScale(1.0f);
  Step(40);
  EXPECT_EQ(Designs().back(), "Ads:RewardedVideo_Show:0");
}

TEST_F(OrvoAdsTest, ShownSourceMovesBehindTheOthers) {
  UseEditor();
  CreateManager();
  auto a = std::make_shared<FakeSource>("a");
  auto b = std::make_shared<FakeSource>("b");
  // Added after CreateManager, because Initialize empties the registry.
  OrvoAds::AddSource(a);
  OrvoAds::AddSource(b);
  OrvoAds::SetSourceLists({"a", "b"}, {"a", "ghost", "b"});
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo(nullptr, nullptr));
  // "a" showed and moved to the end. The next request skips the unregistered "ghost" and shows
  // "b", leaving {ghost, a, b}, so each fake has been asked once.
  EXPECT_EQ(OrvoAds::rewardedVideoSources(), (std::vector<std::string>{"ghost", "b", "a"}));
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo(nullptr, nullptr));
  EXPECT_EQ(a->shows, 1);
  EXPECT_EQ(b->shows, 1);
  b->ready = false;
  a->ready = false;
  EXPECT_FALSE(OrvoAds::ShowInterstitial());
  // Both sources refused, and a failed request must not change the order.
  EXPECT_EQ(OrvoAds::interstitialSources(), (std::vector<std::string>{"a", "b"}));
  a->ready = true;
  EXPECT_TRUE(OrvoAds::ShowInterstitial());
  EXPECT_EQ(OrvoAds::interstitialSources(), (std::vector<std::string>{"b", "a"}));
  // With rotation off, "a" shows again but stays first.
  OrvoAds::rewardedVideoSourcesPolling = false;
  OrvoAds::SetSourceLists({"a"}, {"a", "b"});
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo(nullptr, nullptr));
  EXPECT_EQ(OrvoAds::rewardedVideoSources(), (std::vector<std::string>{"a", "b"}));
  // "a" is in both lists, yet it is paused once because the combined list holds each name once.
  OrvoAds::OnPause();
  EXPECT_EQ(a->pauses, 1);
  EXPECT_EQ(b->pauses, 1);
}

TEST_F(OrvoAdsTest, InterstitialWithoutCloseCallbackPostsNothing) {
  UseEditor();
  auto* manager = CreateManager();
  // The show itself succeeds; the missing callback is replaced by one that does nothing, so the
  // endpoint's count stays at 0.
  EXPECT_TRUE(OrvoAds::ShowInterstitial());
  EXPECT_EQ(manager->endpoint()->Count(0), 0u);
  int closes = 0;
  EXPECT_TRUE(OrvoAds::ShowInterstitial([&] { ++closes; }));
  EXPECT_EQ(closes, 0);
  Step();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Designs(), (std::vector<std::string>{"Ads:Interstitial:Check", "Ads:Interstitial:Show",
                                                 "Ads:Interstitial:Check", "Ads:Interstitial:Show"}));
}

// The show still returns true, since a source accepted it; the missing queue costs only the
// reward, which is logged as an error and not delivered later.
TEST_F(OrvoAdsTest, WrapperWithoutQueueComponentLogsAndDrops) {
  UseEditor();
  OrvoAds::Initialize();  // by a script: no queue component in the scene
  int rewards = 0;
  EXPECT_TRUE(OrvoAds::ShowRewardedVideo([&] { ++rewards; }, nullptr));
  Step(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(
      world_.log().Contains(Engine::LogType::Error, "Cannot find singleton instance of MessageManager"));
}

// The stored 3 must be picked up, not restarted at 0: the first request makes it 4 and the second
// 5, which reaches the first milestone. Both return false because no source lists were ever
// filled.
TEST_F(OrvoAdsTest, InitializedSetByAScriptWithoutInitializeStillCounts) {
  Engine::PlayerPrefs::SetInt("_TruckShowRewardCount", 3);
  OrvoAds::initialized = true;  // a scene without a MessageManager: Initialize never ran
  EXPECT_FALSE(OrvoAds::ShowRewardedVideo([] {}, [] {}));
  // Stops the test here on a null counter, which the next line would dereference.
  ASSERT_NE(OrvoAds::showRewardAdsCount(), nullptr);
  EXPECT_EQ(OrvoAds::showRewardAdsCount()->Value(), 4);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("_TruckShowRewardCount"), 4);
  EXPECT_FALSE(OrvoAds::ShowRewardedVideo([] {}, [] {}));
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"tok005"}));
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Error, "Ads5User:0  5"));
}

// The reward arrives from the SDK after a scene load replaced the queue component.
TEST_F(OrvoAdsTest, RewardAfterTheManagerWasReplacedReachesTheNewOne) {
  MessageManager* first = CreateManager();
  // The mediation source needs an initialised SDK and a loaded ad before it accepts a show.
  Engine::AdMediationSdk::FireSdkInitialized();
  Engine::AdMediationSdk::SetReady(kRewardUnit, true);
  Engine::AdMediationSdk::Flush();
  int rewards = 0;
  ASSERT_TRUE(OrvoAds::ShowRewardedVideo([&] { ++rewards; }, nullptr));
  // The old manager goes away between the show and the reward, so the wrapped callback must find
  // its queue when it runs, not when it was made.
  Engine::Destroy(first->gameObject());
  Step();
  CreateManager();
  Engine::AdEventArgs args;
  args.adUnitId = kRewardUnit;
  Engine::AdMediationSdk::Fire(Engine::AdEvent::RewardedReceivedReward, args);
  Step(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(
      world_.log().Contains(Engine::LogType::Error, "Cannot find singleton instance of MessageManager"));
}

// Sixteen rewarded requests a frame with the SDK answering by itself: a hidden ad's next load
// completes at the next frame's start, so exactly one ad shows per frame, run after run.
TEST_F(OrvoAdsTest, BurstOfRewardedRequestsRepeatsExactly) {
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    // Rebuilds the fixture by hand so that each of the five runs starts from the same state; the
    // framework's own SetUp and TearDown still surround the whole test.
    TearDown();
    SetUp();
    Engine::AdMediationSdk::SetAutoRespond(true);
    MessageManager* manager = CreateManager();
    Step();  // the SDK initialises, then its first loads complete
    std::vector<int> shown;
    for (int frame = 0; frame < 4; ++frame) {
      int count = 0;
      // The first request uses up the loaded ad and the other fifteen are refused, which gives 1
      // per frame.
      for (int i = 0; i < 16; ++i) count += OrvoAds::ShowRewardedVideo([] {}, [] {}) ? 1 : 0;
      shown.push_back(count);
      Step();
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(OrvoAds::IsInterstitialReady());
    // The manager is destroyed and a frame is stepped before the next run tears the fixture down.
    Engine::Destroy(manager->gameObject());
    Step();
  }
}

// 11 March 2023 is 31 + 28 + 11 = 70 and 10 March 2024 is 31 + 29 + 10 = 70, so they count as the
// same day.
TEST_F(OrvoAdsTest, IsDayComparesOnlyTheDayOfTheYear) {
  EXPECT_FALSE(OrvoAds::IsDay(DateTime(2023, 3, 11), DateTime(2024, 3, 10)));
  EXPECT_TRUE(OrvoAds::IsDay(DateTime(2024, 3, 10), DateTime(2024, 3, 11)));
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Error, "      ::::     70   71"));
}

}  // namespace
}  // namespace Orvo::Testing
