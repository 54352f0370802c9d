/*
 * Checks the SDKs through their public calls: a test scripts an answer or makes calls, then
 * compares the recorded arguments, the callbacks received and the state left behind. Where events
 * arrive on an SDK thread, the test calls Flush before it reads the results; login answers are
 * brought about by stepping a TestWorld. The fixture resets the shared state around each test, so
 * expected ids and counts start from a known point.
 */
#include "platform/sdk/sdk_stand_ins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/engine/test_world.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/crash_reporting_sdk.h"
#include "platform/sdk/customer_support_sdk.h"
#include "platform/sdk/local_notification_sdk.h"
#include "platform/sdk/performance_tuner.h"
#include "platform/sdk/sdk_event_thread.h"
#include "platform/sdk/social_network_sdk.h"

namespace Engine {
namespace {

class SdkStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSdkStandIns(); }
  // Handlers subscribed in a test can hold references to its locals, for example the tuner's
  // upload handlers, so they are dropped before a later test could fire them.
  void TearDown() override { ResetSdkStandIns(); }
};

TEST_F(SdkStandInsTest, DependencyCheckContinuesOnAWorkerThatEndsBeforeTheCallReturns) {
  const auto caller = std::this_thread::get_id();
  std::vector<DependencyStatus> seen;
  bool offCaller = false;
  // The callback writes plain locals from another thread and they are read right after the call.
  // That works only because the worker has ended by the time the call returns.
  AppAnalyticsSdk::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    seen.push_back(s);
    offCaller = std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(seen, std::vector<DependencyStatus>{DependencyStatus::Available});
  EXPECT_TRUE(offCaller);

  AppAnalyticsSdk::SetDependencyStatus(DependencyStatus::UnavailableMissing);
  // While checks are held, the second callback has to wait for the release, so seen still has one
  // entry after the call.
  AppAnalyticsSdk::SetHoldDependencyChecks(true);
  AppAnalyticsSdk::CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
  EXPECT_EQ(seen.size(), 1u);
  AppAnalyticsSdk::ReleaseDependencyChecks();
  EXPECT_EQ(seen.back(), DependencyStatus::UnavailableMissing);
  // The held request is recorded as well, which makes two records for two calls.
  EXPECT_EQ(AppAnalyticsSdk::Calls("CheckAndFixDependenciesAsync").size(), 2u);
}

TEST_F(SdkStandInsTest, RecordsKeepCallsAndArgumentsInOrder) {
  // The three parameters cover the three alternatives of SdkValue. The int 3 is widened to int64_t
  // and so gets the prefix i:.
  AppAnalyticsSdk::LogEvent("e", {SdkParameter("s", "x"), SdkParameter("i", 3), SdkParameter("d", 0.25)});
  CrashReportingSdk::SetCustomKey("msg", "stack");
  CrashReportingSdk::LogException("msgstack");
  SocialNetworkSdk::Init();
  // The keys are written as b, a and expected back as a, b: the record follows key order, not the
  // order given here.
  SocialNetworkSdk::LogAppEvent("open", 1.5f, SocialNetworkSdk::Parameters{{"b", int64_t{2}}, {"a", "t"}});
  EXPECT_EQ(AppAnalyticsSdk::Calls().at(0).args,
            (std::vector<std::string>{"e", "s=s:x", "i=i:3", "d=d:0.25"}));
  // Comparing the whole list also shows that no further call was recorded.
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
  // With 20000 calls and a limit of 4096, the oldest one kept is 20000 - 4096 = 15904, so the
  // record runs from e15904 to e19999.
  EXPECT_EQ(calls.front().args.at(0), "e" + std::to_string(20'000 - SdkCallLog::kLimit));
}

TEST_F(SdkStandInsTest, TunerHandlesCountUpAndUploadsReachEverySubscriber) {
  PerformanceTuner tuner;
  // The start code is shared by all clients, so setting it through the class also reaches the
  // tuner object that already exists.
  PerformanceTuner::SetStartCode(7);
  EXPECT_EQ(tuner.Start(), 7);
  LoadingTimeMetadata metadata;
  metadata.state = LoadingTimeMetadata::LoadingState::InterLevel;
  auto first = tuner.StartRecordingLoadingTime(metadata, TunerAnnotation{3});
  auto second = tuner.StartRecordingLoadingTime(metadata, TunerAnnotation{4});
  EXPECT_EQ(first.value, 1u);
  EXPECT_EQ(second.value, 2u);
  EXPECT_EQ(tuner.StopRecordingLoadingTime(second.value), 0);
  // The first stop took the handle out of the running set, so the second finds nothing and answers
  // 1.
  EXPECT_EQ(tuner.StopRecordingLoadingTime(second.value), 1);
  // InterLevel has the value 5 in the enum, and the first recording was annotated with scene 3.
  EXPECT_EQ(PerformanceTuner::Calls("StartRecordingLoadingTime").at(0).args,
            (std::vector<std::string>{"state=5", "scene=3"}));
  std::vector<std::string> names;
  tuner.SubscribeUpload([&](const TunerUploadRequest& r) { names.push_back("a:" + r.name); });
  tuner.SubscribeUpload([&](const TunerUploadRequest& r) { names.push_back("b:" + r.name); });
  PerformanceTuner::FireUpload("load");
  EXPECT_EQ(names, (std::vector<std::string>{"a:load", "b:load"}));
}

TEST_F(SdkStandInsTest, AdEventsArriveOnTheSdkThreadInFiringOrder) {
  // Automatic answers are switched off so that the expected list holds just the events fired
  // below.
  AdMediationSdk::SetAutoRespond(false);
  const auto caller = std::this_thread::get_id();
  std::vector<std::string> seen;
  std::atomic<bool> onCaller{false};
  // seen is a plain vector filled by the callback, so it is read only after Flush has returned.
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
  // Without this wait, a wrongly delivered event could still be on its way when the size is
  // checked, and the test would pass by luck.
  AdMediationSdk::Flush();
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SdkStandInsTest, AutoRespondingSdkLoadsAndShowsWithItsEvents) {
  std::vector<std::string> events;
  for (AdEvent e : {AdEvent::RewardedLoaded, AdEvent::RewardedDisplayed, AdEvent::RewardedReceivedReward,
                    AdEvent::RewardedHidden, AdEvent::RewardedDisplayFailed}) {
    // e is captured by value because the loop variable is gone when the event arrives; events
    // lives as long as the test body.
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
  // One load and two shows give five events: one for the load, three for the first show and the
  // failure of the second.
  EXPECT_EQ(events, (std::vector<std::string>{"RewardedLoaded", "RewardedDisplayed", "RewardedReceivedReward",
                                              "RewardedHidden", "RewardedDisplayFailed"}));
  EXPECT_FALSE(AdMediationSdk::IsRewardedAdReady("r"));
}

TEST_F(SdkStandInsTest, EventThreadSurvivesAThrowingHandlerAndFlushesNestedPosts) {
  SdkEventThread thread;
  std::vector<int> order;
  // An exception that left the thread function would end the process through std::terminate, so
  // the items after this one run only if Run catches it.
  thread.Post([] { throw std::runtime_error("handler"); });
  thread.Post([&] {
    order.push_back(1);
    thread.Post([&] { order.push_back(2); });
    thread.Flush();  // on the thread itself: returns at once
  });
  // The nested item enters the queue while busy_ is still true for the outer one, so this wait
  // cannot end between 1 and 2.
  thread.Flush();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  thread.Stop();
  // Stop has joined the worker, so 3 can arrive only if this call starts a new thread.
  thread.Post([&] { order.push_back(3); });
  thread.Flush();
  EXPECT_EQ(order.back(), 3);
}

TEST_F(SdkStandInsTest, NotificationScheduleOutlivesARestartAndAKnownChannelIsUpdated) {
  NotificationChannel channel;
  channel.id = "c1";
  channel.name = "First";
  LocalNotificationSdk::RegisterNotificationChannel(channel);
  // The id stays c1, so the second registration must change the existing entry instead of adding
  // one.
  channel.name = "Renamed";
  channel.vibrationPattern = {0, 250};
  LocalNotificationSdk::RegisterNotificationChannel(channel);
  ASSERT_EQ(LocalNotificationSdk::Channels().size(), 1u);
  EXPECT_EQ(LocalNotificationSdk::Channels()[0].name, "Renamed");
  // Index 1 is the second registration, and index 8 is the vibration pattern among its ten
  // arguments.
  EXPECT_EQ(LocalNotificationSdk::Calls("RegisterNotificationChannel")[1].args.at(8),
            "vibrationPattern=0,250");

  LocalNotification n;
  n.title = "T";
  n.fireTime = DateTime(2024, 1, 2, 3, 4, 5);
  n.number = 7;
  EXPECT_EQ(LocalNotificationSdk::SendNotification(n, "c1"), 1);
  EXPECT_EQ(LocalNotificationSdk::SendNotification(n, "c1"), 2);
  EXPECT_EQ(LocalNotificationSdk::Calls("SendNotification")[0].args,
            (std::vector<std::string>{"channel=c1", "title=T", "text=", "smallIcon=none", "largeIcon=none",
                                      "fireTime=2024-01-02T03:04:05.0000000", "number=7"}));

  LocalNotificationSdk::SimulateRestart();
  EXPECT_TRUE(LocalNotificationSdk::Calls().empty());
  EXPECT_EQ(LocalNotificationSdk::Scheduled().size(), 2u);
  EXPECT_EQ(LocalNotificationSdk::Channels().size(), 1u);
  LocalNotificationSdk::CancelAllNotifications();
  EXPECT_TRUE(LocalNotificationSdk::Scheduled().empty());
  EXPECT_EQ(LocalNotificationSdk::SendNotification(n, "c1"), 3);  // ids go on over the device's life

  // Id 3 is still scheduled and 510 more follow, ids 4 to 513. Of these 511 entries the last 500
  // stay, which are ids 14 to 513.
  for (size_t i = 0; i < LocalNotificationSdk::kScheduleLimit + 10; ++i)
    LocalNotificationSdk::SendNotification(n, "c1");
  const auto kept = LocalNotificationSdk::Scheduled();
  ASSERT_EQ(kept.size(), LocalNotificationSdk::kScheduleLimit);
  EXPECT_EQ(kept.front().id, 14);  // the oldest ones went first
  EXPECT_EQ(kept.back().id, static_cast<int>(LocalNotificationSdk::kScheduleLimit) + 13);
}

TEST_F(SdkStandInsTest, SupportRecordsEachStepAndTheShownConfiguration) {
  OperationConfig operation = CustomerSupportSdk::NewOperationConfig();
  CustomerSupportSdk::ShowOperation(operation);
  // A new operation carries no conversation, which is recorded as none, and has select index 0.
  EXPECT_EQ(CustomerSupportSdk::Calls("ShowOperation")[0].args,
            (std::vector<std::string>{"selectIndex=0", "conversationTitle=", "conversation=none"}));
  ConversationConfig conversation = CustomerSupportSdk::NewConversationConfig(false);
  CustomerSupportSdk::SetConversationIntent(conversation, ConversationIntent::BotSupport);
  CustomerSupportSdk::SetConversationConfig(operation, conversation);
  CustomerSupportSdk::SetSelectIndex(operation, 3);
  // The setters change the operation passed to them, so the results can be read from the local
  // object.
  EXPECT_EQ(operation.selectIndex, 3);
  ASSERT_TRUE(operation.conversation.has_value());
  EXPECT_EQ(operation.conversation->intent, ConversationIntent::BotSupport);
  // Creating a configuration counts as a call too: two creations, three setters and one show make
  // six.
  EXPECT_EQ(CustomerSupportSdk::Calls().size(), 6u);
}

TEST_F(SdkStandInsTest, LoginIsAnsweredOnceInTheNextFrameAsScripted) {
  // Logins are answered by a frame system of the current world, so the test needs a world it can
  // step.
  TestWorld world;
  std::vector<std::string> results;
  auto record = [&](const LoginResult& r) {
    // A result has succeeded when it is neither cancelled nor carries an error text.
    results.push_back(r.cancelled ? "cancelled" : r.error.empty() ? "ok" : "error:" + r.error);
  };
  LoginAnswer success;
  success.outcome = LoginAnswer::Outcome::Success;
  success.userId = "u1";
  success.tokenString = "t1";
  SocialNetworkSdk::ScriptLoginAnswer(success);
  LoginAnswer error;
  error.outcome = LoginAnswer::Outcome::Error;
  error.error = "no network";
  // Two answers are scripted for the three requests below. Requests take them in order, so the
  // third finds the script empty.
  SocialNetworkSdk::ScriptLoginAnswer(error);

  SocialNetworkSdk::LogInWithReadPermissions({"email"}, record);
  // Neither the callback nor the token may change in the frame of the request, even though the
  // answer is already chosen.
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(SocialNetworkSdk::IsLoggedIn());
  world.Step();
  EXPECT_EQ(results, std::vector<std::string>{"ok"});
  ASSERT_TRUE(SocialNetworkSdk::IsLoggedIn());
  const auto json = nlohmann::json::parse(SocialNetworkSdk::CurrentAccessToken()->ToJson());
  // Both sides are parsed before they are compared, so the order of the keys does not affect the
  // result.
  EXPECT_EQ(json, nlohmann::json::parse(R"({"user_id":"u1","token_string":"t1","permissions":"email"})"));

  // A failing answer keeps the user; a request without a scripted answer is cancelled.
  SocialNetworkSdk::LogInWithReadPermissions({"email"}, record);
  SocialNetworkSdk::LogInWithReadPermissions({"email"}, record);
  EXPECT_EQ(SocialNetworkSdk::PendingLogins(), 2u);
  // Both waiting requests were made in the same frame and are answered in the order they were
  // asked. The list ends at three entries, so no request is answered twice.
  world.Step(3);
  EXPECT_EQ(results, (std::vector<std::string>{"ok", "error:no network", "cancelled"}));
  EXPECT_TRUE(SocialNetworkSdk::IsLoggedIn());
  SocialNetworkSdk::LogOut();
  EXPECT_FALSE(SocialNetworkSdk::IsLoggedIn());
  EXPECT_EQ(SocialNetworkSdk::Calls("LogInWithReadPermissions").size(), 3u);
  EXPECT_EQ(SocialNetworkSdk::Calls("LogOut").size(), 1u);
}

TEST_F(SdkStandInsTest, ALoginAskedFromItsOwnAnswerWaitsAnotherFrame) {
  TestWorld world;
  int answers = 0;
  // The callback passes itself on by name, which needs a declared std::function instead of auto.
  // It is captured by reference and must therefore outlive the steps below.
  std::function<void(const LoginResult&)> again = [&](const LoginResult&) {
    // Only the first answer asks again; without this condition each answer would queue another
    // login.
    if (++answers == 1) SocialNetworkSdk::LogInWithReadPermissions({}, again);
  };
  SocialNetworkSdk::LogInWithReadPermissions({}, again);
  world.Step();
  // The second request was made during the frame that delivers the first, so its request frame
  // equals the current one and it is not yet due.
  EXPECT_EQ(answers, 1);
  world.Step();
  EXPECT_EQ(answers, 2);
}

}  // namespace
}  // namespace Engine
