#include "platform/sdk/sdk_stand_ins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/crash_reporting_sdk.h"
#include "platform/sdk/performance_tuner.h"
#include "platform/sdk/sdk_event_thread.h"
#include "platform/sdk/social_network_sdk.h"

namespace Engine {
namespace {

class SdkStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSdkStandIns(); }
  void TearDown() override { ResetSdkStandIns(); }
};

TEST_F(SdkStandInsTest, DependencyCheckContinuesOnAWorkerThatEndsBeforeTheCallReturns) {
  const auto caller = std::this_thread::get_id();
  std::vector<DependencyStatus> seen;
  bool offCaller = false;
  AppAnalyticsSdk::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    seen.push_back(s);
    offCaller = std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(seen, std::vector<DependencyStatus>{DependencyStatus::Available});
  EXPECT_TRUE(offCaller);

  AppAnalyticsSdk::SetDependencyStatus(DependencyStatus::UnavailableMissing);
  AppAnalyticsSdk::SetHoldDependencyChecks(true);
  AppAnalyticsSdk::CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
  EXPECT_EQ(seen.size(), 1u);
  AppAnalyticsSdk::ReleaseDependencyChecks();
  EXPECT_EQ(seen.back(), DependencyStatus::UnavailableMissing);
  EXPECT_EQ(AppAnalyticsSdk::Calls("CheckAndFixDependenciesAsync").size(), 2u);
}

TEST_F(SdkStandInsTest, RecordsKeepCallsAndArgumentsInOrder) {
  AppAnalyticsSdk::LogEvent("e", {SdkParameter("s", "x"), SdkParameter("i", 3), SdkParameter("d", 0.25)});
  CrashReportingSdk::SetCustomKey("msg", "stack");
  CrashReportingSdk::LogException("msgstack");
  SocialNetworkSdk::Init();
  SocialNetworkSdk::LogAppEvent("open", 1.5f, SocialNetworkSdk::Parameters{{"b", int64_t{2}}, {"a", "t"}});
  EXPECT_EQ(AppAnalyticsSdk::Calls().at(0).args,
            (std::vector<std::string>{"e", "s=s:x", "i=i:3", "d=d:0.25"}));
  EXPECT_EQ(CrashReportingSdk::Calls(),
            (std::vector<SdkCall>{{"SetCustomKey", {"msg", "stack"}}, {"LogException", {"msgstack"}}}));
  EXPECT_TRUE(SocialNetworkSdk::IsInitialized());
  EXPECT_EQ(SocialNetworkSdk::Calls("LogAppEvent").at(0).args,
            (std::vector<std::string>{"open", "sum:1.5", "a=s:t", "b=i:2"}));
}

// A long session: the records keep only the latest calls, so memory stays flat.
TEST_F(SdkStandInsTest, RecordsKeepOnlyTheLatestCalls) {
  for (int i = 0; i < 20'000; ++i) AppAnalyticsSdk::LogEvent("e" + std::to_string(i), {});
  std::vector<SdkCall> calls = AppAnalyticsSdk::Calls();
  ASSERT_EQ(calls.size(), SdkCallLog::kLimit);
  EXPECT_EQ(calls.back().args.at(0), "e19999");
  EXPECT_EQ(calls.front().args.at(0), "e" + std::to_string(20'000 - SdkCallLog::kLimit));
}

TEST_F(SdkStandInsTest, TunerHandlesCountUpAndUploadsReachEverySubscriber) {
  PerformanceTuner tuner;
  PerformanceTuner::SetStartCode(7);
  EXPECT_EQ(tuner.Start(), 7);
  LoadingTimeMetadata metadata;
  metadata.state = LoadingTimeMetadata::LoadingState::InterLevel;
  auto first = tuner.StartRecordingLoadingTime(metadata, TunerAnnotation{3});
  auto second = tuner.StartRecordingLoadingTime(metadata, TunerAnnotation{4});
  EXPECT_EQ(first.value, 1u);
  EXPECT_EQ(second.value, 2u);
  EXPECT_EQ(tuner.StopRecordingLoadingTime(second.value), 0);
  EXPECT_EQ(tuner.StopRecordingLoadingTime(second.value), 1);
  EXPECT_EQ(PerformanceTuner::Calls("StartRecordingLoadingTime").at(0).args,
            (std::vector<std::string>{"state=5", "scene=3"}));
  std::vector<std::string> names;
  tuner.SubscribeUpload([&](const TunerUploadRequest& r) { names.push_back("a:" + r.name); });
  tuner.SubscribeUpload([&](const TunerUploadRequest& r) { names.push_back("b:" + r.name); });
  PerformanceTuner::FireUpload("load");
  EXPECT_EQ(names, (std::vector<std::string>{"a:load", "b:load"}));
}

TEST_F(SdkStandInsTest, AdEventsArriveOnTheSdkThreadInFiringOrder) {
  AdMediationSdk::SetAutoRespond(false);
  const auto caller = std::this_thread::get_id();
  std::vector<std::string> seen;
  std::atomic<bool> onCaller{false};
  int id = AdMediationSdk::Subscribe(AdEvent::RewardedLoaded, [&](const AdEventArgs& a) {
    seen.push_back(a.adUnitId);
    if (std::this_thread::get_id() == caller) onCaller = true;
  });
  for (const char* unit : {"u1", "u2", "u3"}) {
    AdEventArgs args;
    args.adUnitId = unit;
    AdMediationSdk::Fire(AdEvent::RewardedLoaded, args);
  }
  AdMediationSdk::Flush();
  EXPECT_EQ(seen, (std::vector<std::string>{"u1", "u2", "u3"}));
  EXPECT_FALSE(onCaller);
  AdMediationSdk::Unsubscribe(id);
  AdMediationSdk::Fire(AdEvent::RewardedLoaded, AdEventArgs{});
  AdMediationSdk::Flush();
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SdkStandInsTest, AutoRespondingSdkLoadsAndShowsWithItsEvents) {
  std::vector<std::string> events;
  for (AdEvent e : {AdEvent::RewardedLoaded, AdEvent::RewardedDisplayed, AdEvent::RewardedReceivedReward,
                    AdEvent::RewardedHidden, AdEvent::RewardedDisplayFailed}) {
    AdMediationSdk::Subscribe(e, [&events, e](const AdEventArgs&) { events.push_back(AdEventName(e)); });
  }
  bool initialised = false;
  AdMediationSdk::SubscribeSdkInitialized([&](const AdSdkConfiguration&) { initialised = true; });
  AdMediationSdk::InitializeSdk();
  AdMediationSdk::LoadRewardedAd("r");
  AdMediationSdk::Flush();
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(AdMediationSdk::IsRewardedAdReady("r"));
  AdMediationSdk::ShowRewardedAd("r");
  AdMediationSdk::ShowRewardedAd("r");  // consumed: fails to display
  AdMediationSdk::Flush();
  EXPECT_EQ(events, (std::vector<std::string>{"RewardedLoaded", "RewardedDisplayed", "RewardedReceivedReward",
                                              "RewardedHidden", "RewardedDisplayFailed"}));
  EXPECT_FALSE(AdMediationSdk::IsRewardedAdReady("r"));
}

TEST_F(SdkStandInsTest, EventThreadSurvivesAThrowingHandlerAndFlushesNestedPosts) {
  SdkEventThread thread;
  std::vector<int> order;
  thread.Post([] { throw std::runtime_error("handler"); });
  thread.Post([&] {
    order.push_back(1);
    thread.Post([&] { order.push_back(2); });
    thread.Flush();  // on the thread itself: returns at once
  });
  thread.Flush();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  thread.Stop();
  thread.Post([&] { order.push_back(3); });
  thread.Flush();
  EXPECT_EQ(order.back(), 3);
}

}  // namespace
}  // namespace Engine
