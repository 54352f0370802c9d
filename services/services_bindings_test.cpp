#include <memory>
#include <string>
#include <thread>

#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/customer_support_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/local_notification_sdk.h"
#include "platform/sdk/social_network_sdk.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

class ServicesBindingsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterServicesBindings(registry);
    // Script time comes from the world's manual clock, so it moves only when a test steps. The
    // lambda captures the fixture, which outlives the engine because TearDown drops the engine
    // first.
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world_.clock().Now(); });
    engine->DeclareShape<void()>();
  }
  // The base TearDown resets these facades too, but only after the engine is gone, which is too
  // late for script functions they still hold; hence the early resets here.
  void TearDown() override {
    OrvoAds::Reset();
    OrvoAnalytics::Reset();  // releases script functions before the engine goes
    engine.reset();
    ServicesTest::TearDown();
  }
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(ServicesBindingsTest, ScriptsQueueActionsAndReadTheQueueIds) {
  CreateManager();
  EXPECT_EQ(Eval<std::string>("var M = host.Orvo.MessageManager; [M.totalQueueCount, M.updateQueue, "
                              "M.fixedUpdateQueue, M.lateUpdateQueue].join(',')"),
            "3,0,1,2");
  // Snippets run only for their effect end in "; 0" so that Eval<int> has a number to convert.
  Eval<int>(
      "var ran = []; M.AddActionToQueue(function () { ran.push('a'); }, 0);"
      "M.AddActionToQueueWithDelayCycle(function () { ran.push('c'); }, 0, 1); 0");
  // Both actions go to queue 0, the update queue. The second carries a delay of one cycle, and
  // three frames are enough for both to run.
  Step(3);
  EXPECT_EQ(Eval<std::string>("ran.join(',')"), "a,c");
}

TEST_F(ServicesBindingsTest, ThreeArgumentLogEventPicksTheFormByTheValue) {
  Eval<int>(
      "var A = host.OrvoAnalytics; var seen = [];"
      "A.LogEventActionP3 = function (n, k, v) { seen.push(n + '|' + k + '|' + v); };"
      "A.LogEvent('Down', 'fail', 1); A.LogEvent('Ads', 'RewardedVideo', 'Check'); A.LogEvent('One'); 0");
  // The one-argument call reaches neither the three-argument hook nor the design events below, so
  // two entries are expected from three calls. The number 1 and the text 'Check' both arrive as
  // the value.
  EXPECT_EQ(Eval<std::string>("seen.join(';')"), "Down|fail|1;Ads|RewardedVideo|Check");
  std::vector<std::string> designs;
  for (const auto& c : Engine::GameAnalyticsSdk::Calls("DesignEvent")) designs.push_back(c.args.at(0));
  EXPECT_EQ(designs, (std::vector<std::string>{"Down:fail:1", "Ads:RewardedVideo:Check"}));
}

// The whole road from a script: the show returns true, the SDK reports the reward on its own
// thread (fired from a foreign one), and the script's callback runs once, on the main thread.
TEST_F(ServicesBindingsTest, ScriptRewardCallbackRunsOnceAfterAForeignThreadReward) {
  CreateManager();
  // The fixture turns automatic SDK answers off, so the test must report initialization itself
  // before it marks the rewarded unit ready.
  Engine::AdMediationSdk::FireSdkInitialized();
  Engine::AdMediationSdk::Flush();
  Engine::AdMediationSdk::SetReady(kRewardUnit, true);
  EXPECT_TRUE(Eval<bool>("var rewards = 0; host.Orvo.OrvoAds.ShowRewardedVideo(function () { rewards++; })"));
  std::thread foreign([] {
    Engine::AdEventArgs args;
    args.adUnitId = kRewardUnit;
    Engine::AdMediationSdk::Fire(Engine::AdEvent::RewardedReceivedReward, args);
  });
  foreign.join();
  // The event has been fired and its thread has ended, yet the count is still 0: the callback
  // waits for a frame of the main thread.
  EXPECT_EQ(Eval<int>("rewards"), 0);
  Step();
  EXPECT_EQ(Eval<int>("rewards"), 1);
  // Five more frames would expose a callback that stays registered and runs again.
  Step(5);
  EXPECT_EQ(Eval<int>("rewards"), 1);
  EXPECT_TRUE(Eval<bool>("host.Orvo.OrvoAds.initialized && host.Orvo.OrvoAds.debugInEditor"));
  EXPECT_EQ(Eval<std::string>("host.Orvo.MaxSource.instance.name"), "max");
}

TEST_F(ServicesBindingsTest, SocialEventsTakeAParameterObject) {
  Engine::SocialNetworkSdk::SetInitialized(true);
  Eval<int>("host.OrvoAnalytics.FBLogEvent('shop', {item: 'boost', count: 3, price: 1.5}); 0");
  auto calls = Engine::SocialNetworkSdk::Calls("LogAppEvent");
  ASSERT_EQ(calls.size(), 1u);
  // Parameters come out in key order, not in the order written, each with a type mark: 3 is whole
  // and becomes i:3, 1.5 becomes d:1.5, and text gets s:.
  EXPECT_EQ(calls[0].args,
            (std::vector<std::string>{"shop", "sum:none", "count=i:3", "item=s:boost", "price=d:1.5"}));
  // The text forms still win for texts; anything but texts and numbers is refused.
  Eval<int>("host.OrvoAnalytics.FBLogEvent('shop', 'key'); 0");
  EXPECT_EQ(Engine::SocialNetworkSdk::Calls("LogAppEvent").size(), 2u);
  for (const char* bad : {"{on: true}", "[1, 2]", "{nested: {a: 1}}"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(engine->Eval(std::string("host.OrvoAnalytics.FBLogEvent('shop', ") + bad + ")", "test"),
                 Engine::ScriptError);
  }
  // The count stays at 2, so a refused object is rejected before anything is sent to the SDK.
  EXPECT_EQ(Engine::SocialNetworkSdk::Calls("LogAppEvent").size(), 2u);
}

TEST_F(ServicesBindingsTest, ScriptsScheduleAndClearNotifications) {
  SetLocalNow(Engine::DateTime(2024, 3, 10, 18, 0, 0));
  Eval<int>(
      "var S = host.Template.NotificationSender, A = host.Template.AndroidNotificationSender;"
      "S.Push(1, 8, 30, 0, 'noon', 'P');"
      "S.Send(0, 1, 0, 0, 'in an hour', 'S');"
      "A.SendNotification('D', 'delay', 0, 0, 5, 0);"
      "A.SendNotification('I', 'icons', 0, 0, 0, 10, 'small', 'large');"
      "A.SendNotification('F', 'fire time', '2024-03-12T07:00:00.0000000');"
      "A.SendNotification('G', 'fire time', '2024-03-12T07:00:00.0000000', null, 'big'); 0");
  const auto scheduled = Engine::LocalNotificationSdk::Scheduled();
  ASSERT_EQ(scheduled.size(), 6u);
  // Push and Send read their numbers differently. At 18:00 on March 10, Push with 1 day and 8:30
  // gives noon on March 11, whereas Send adds its one hour to the present and gives 19:00 the same
  // day.
  EXPECT_EQ(scheduled[0].notification.fireTime, Engine::DateTime(2024, 3, 11, 12, 0, 0));
  EXPECT_EQ(scheduled[1].notification.fireTime, Engine::DateTime(2024, 3, 10, 19, 0, 0));
  EXPECT_EQ(scheduled[3].notification.smallIcon, std::optional<std::string>("small"));
  EXPECT_EQ(scheduled[3].notification.largeIcon, std::optional<std::string>("large"));
  EXPECT_EQ(scheduled[4].notification.fireTime, Engine::DateTime(2024, 3, 12, 7, 0, 0));
  // A null small icon stays unset and does not shift the next argument, so 'big' is still the
  // large icon.
  EXPECT_EQ(scheduled[5].notification.smallIcon, std::nullopt);
  EXPECT_EQ(scheduled[5].notification.largeIcon, std::optional<std::string>("big"));
  // The sixth notification scheduled carries the number 6.
  EXPECT_EQ(scheduled[5].notification.number, 6);
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Log,
                                    "RegisterNotification:03/11/2024 12:00:00,Title:P,Msg:noon"));
  // The arguments are days, hours, minutes and seconds added to 18:00:00, giving 19:02:03. Keeping
  // 19 characters cuts off the fraction of a second.
  EXPECT_EQ(Eval<std::string>("S.GetNotificationTime(0, 1, 2, 3)").substr(0, 19), "2024-03-10T19:02:03");
  Eval<int>("A.ClearAllNotifications(); 0");
  EXPECT_TRUE(Engine::LocalNotificationSdk::Scheduled().empty());

  // smallIcon is never set, and it joins as empty text between the last two bars.
  EXPECT_EQ(Eval<std::string>("var n = new host.Template.NotificationInfo(); n.title = 't'; n.text = 'x';"
                              "n.time = '2024-01-02T03:04:05.0000000'; n.largeIcon = 'L';"
                              "[n.title, n.text, n.time.substr(0, 19), n.smallIcon, n.largeIcon].join('|')"),
            "t|x|2024-01-02T03:04:05||L");
  EXPECT_TRUE(Eval<bool>("host.PushManager === undefined && host.ThirdOAuthOperation === undefined"));
}

TEST_F(ServicesBindingsTest, ScriptsOpenTheSupportScreen) {
  Eval<int>("host.Template.AIHelp.showOperation(); 0");
  // Opening the screen makes seven SDK calls, of which exactly one is the show itself.
  EXPECT_EQ(Engine::CustomerSupportSdk::Calls().size(), 7u);
  EXPECT_EQ(Engine::CustomerSupportSdk::Calls("ShowOperation").size(), 1u);
}

TEST_F(ServicesBindingsTest, BadNotificationArgumentsRaiseScriptErrors) {
  // The cases cover a text that is no date, too few arguments, text in place of a number, and day
  // counts out of range: 4,000,000 days is roughly 10,950 years, too far in either direction.
  const char* cases[] = {
      "A.SendNotification('t', 'x', 'not a date')",    "A.SendNotification('t', 'x', 0, 0, 0)",
      "A.SendNotification('t', 'x', 0, 0, 0, 'five')", "S.Push(4000000, 0, 0, 0, 'c', 't')",
      "S.Send(-4000000, 0, 0, 0, 'c', 't')",           "S.GetNotificationTime(0, 0, 0)",
  };
  Eval<int>("var S = host.Template.NotificationSender, A = host.Template.AndroidNotificationSender; 0");
  for (const char* code : cases) {
    SCOPED_TRACE(code);
    // The catch sits inside the script, which proves that a native failure arrives as an exception
    // the script can handle; the try statement's last value is what Eval returns.
    EXPECT_EQ(Eval<std::string>(std::string("try { ") + code + "; 'no error' } catch (e) { 'Error' }"),
              "Error");
  }
  EXPECT_TRUE(Engine::LocalNotificationSdk::Scheduled().empty());
}

}  // namespace
}  // namespace Orvo::Testing
