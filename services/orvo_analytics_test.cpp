#include "services/orvo_analytics.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/social_network_sdk.h"
#include "platform/text/culture_info.h"
#include "services/adjust_analytics.h"
#include "services/app_analytics_readiness.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Args = std::vector<std::string>;
using Engine::AppAnalyticsSdk;
using Engine::GameAnalyticsSdk;
using Engine::SocialNetworkSdk;

// The slots are static while the functions put into them capture this, so they may be called only
// as long as the fixture object lives.
class OrvoAnalyticsTest : public ServicesTest {
 protected:
  void FillMirrors() {
    // The leading "P1" to "P3" shows which slot was called, which the arguments alone wouldn't
    // prove.
    OrvoAnalytics::LogEventActionP1 = [this](std::string a) { mirror.push_back({"P1", a}); };
    OrvoAnalytics::LogEventActionP2 = [this](std::string a, std::string b) {
      mirror.push_back({"P2", a, b});
    };
    OrvoAnalytics::LogEventActionP3 = [this](std::string a, std::string b, std::string c) {
      mirror.push_back({"P3", a, b, c});
    };
  }
  // Keeps only the arguments, in call order, so one comparison covers the number, order and
  // content of the calls.
  static std::vector<Args> ArgsOf(const std::vector<Engine::SdkCall>& calls) {
    std::vector<Args> out;
    for (const auto& c : calls) out.push_back(c.args);
    return out;
  }
  std::vector<Args> mirror;
};

// Each call form against every combination of app-analytics readiness, social-network
// readiness and filled mirror slots; each receiver gets exactly its part or nothing.
TEST_F(OrvoAnalyticsTest, FanOutFollowsReadinessOfEachReceiver) {
  // Each list holds what a receiver gets when it is on; the loop expects an empty list in its
  // place when it is off, except for design events, which have no switch.
  struct Case {
    std::string label;
    std::function<void()> call;
    std::vector<Args> app;     // when FAInit
    std::vector<Args> design;  // always
    std::vector<Args> social;  // when initialised
    std::vector<Args> mirror;  // when the slots are filled
  };
  const std::vector<Case> cases = {
      {"one part",
       [] { OrvoAnalytics::LogEvent("Ads"); },
       {{"Ads"}},
       {},
       {{"Ads", "sum:none", "=s:"}},
       {{"P1", "Ads"}}},
      {"two parts",
       [] { OrvoAnalytics::LogEvent("Debug", "GASBehaviorBUG"); },
       {{"Debug", "GASBehaviorBUG=s:trigger"}},
       {{"Debug:GASBehaviorBUG"}},
       {{"Debug", "sum:none", "GASBehaviorBUG=s:"}},
       {{"P2", "Debug", "GASBehaviorBUG"}}},
      {"text value",
       [] { OrvoAnalytics::LogEvent("Ads", "RewardedVideo", "Check"); },
       {{"Ads", "RewardedVideo=s:Check"}},
       {{"Ads:RewardedVideo:Check"}},
       {{"Ads_RewardedVideo", "sum:none", "Check=s:Check"}},
       {{"P3", "Ads", "RewardedVideo", "Check"}}},
      {"empty text value",
       [] { OrvoAnalytics::LogEvent("Ads", "Key", ""); },
       {{"Ads", "Key=s:"}},
       {{"Ads:Key:"}},
       {{"Ads", "sum:none", "Key=s:"}},
       {{"P3", "Ads", "Key", ""}}},
      {"integer value",
       [] { OrvoAnalytics::LogEvent("Down", "fail", 1); },
       {{"Down", "fail=i:1"}},
       {{"Down:fail:1"}},
       {{"Down_fail", "sum:none", "fb_level=i:1"}},
       {{"P3", "Down", "fail", "1"}}},
      {"float value",
       [] { OrvoAnalytics::LogEvent("Speed", "avg", 2.5f); },
       {{"Speed", "avg=d:2.5"}},
       {{"Speed:avg:2.5"}},
       {{"Speed_avg", "sum:none", "2.5=d:2.5"}},
       {{"P3", "Speed", "avg", "2.5"}}},
      {"click with place",
       [] { OrvoAnalytics::ClickButton("Play", "Menu"); },
       {{"Menu", "Play=s:Click"}},
       {{"Menu:Play:Click"}},
       {{"Menu_Play", "sum:none", "Click=s:Click"}},
       {{"P3", "Menu", "Play", "Click"}}},
      {"screen",
       [] { OrvoAnalytics::LogScreen("Shop"); },
       {},
       {{"Scene : Shop"}},
       {{"Shop", "sum:none", "params:none"}},
       {}},
      {"panel",
       [] { OrvoAnalytics::LogPanel("Bag"); },
       {},
       {{"Scene : Bag"}},
       {{"Bag", "sum:none", "params:none"}},
       {}},
      {"post score",
       [] { OrvoAnalytics::PostScore(42); },
       {{"post_score", "score=i:42"}},
       {{"post_score:score:42"}},
       {{"post_score_score", "sum:none", "fb_level=i:42"}},
       {{"P3", "post_score", "score", "42"}}},
      {"nothing at all",
       [] {
         OrvoAnalytics::LogScene();
         OrvoAnalytics::ClickButton("Play");
         OrvoAnalytics::GALogEvent("c", "a", "l", 3);
       },
       {},
       {},
       {},
       {}},
  };
  for (const auto& c : cases) {
    for (int mask = 0; mask < 8; ++mask) {
      // Bit 1 is app analytics, bit 2 the social network and bit 4 the mirrors: mask 5 has the
      // first and last on and the social network off. With 8 masks the 11 cases make 88 rounds.
      const bool faInit = mask & 1, social = mask & 2, mirrors = mask & 4;
      SCOPED_TRACE(c.label + " FAInit=" + std::to_string(faInit) + " social=" + std::to_string(social) +
                   " mirrors=" + std::to_string(mirrors));
      // The resets come before the switches are set, so they can't undo them, and they keep calls
      // of the last round out of this one's lists.
      Engine::ResetSdkStandIns();
      OrvoAnalytics::Reset();
      mirror.clear();
      AppAnalyticsReadiness::SetFAInit(faInit);
      SocialNetworkSdk::SetInitialized(social);
      // In the other rounds the slots are empty; calling an empty std::function throws, so those
      // rounds also show that the facade checks first.
      if (mirrors) FillMirrors();
      c.call();
      EXPECT_EQ(ArgsOf(AppAnalyticsSdk::Calls("LogEvent")), faInit ? c.app : std::vector<Args>{});
      EXPECT_EQ(ArgsOf(GameAnalyticsSdk::Calls("DesignEvent")), c.design);
      EXPECT_EQ(ArgsOf(SocialNetworkSdk::Calls("LogAppEvent")), social ? c.social : std::vector<Args>{});
      EXPECT_EQ(mirror, mirrors ? c.mirror : std::vector<Args>{});
    }
  }
}

TEST_F(OrvoAnalyticsTest, ScreenWarnsOnlyWhileAppAnalyticsIsOff) {
  OrvoAnalytics::LogScreen("Shop");
  EXPECT_EQ(world_.log().Texts(Engine::LogType::Warning),
            std::vector<std::string>{"未初始化 GameDataManager, LogScreen:Shop"});
  world_.log().Clear();
  AppAnalyticsReadiness::SetFAInit(true);
  OrvoAnalytics::LogScreen("Shop");
  EXPECT_EQ(world_.log().Count(Engine::LogType::Warning), 0u);
  // LogScreen leaves app analytics out even when it is ready, so the missing warning doesn't mean
  // that an event was sent there.
  EXPECT_TRUE(AppAnalyticsSdk::Calls("LogEvent").empty());
}

TEST_F(OrvoAnalyticsTest, InstalledReaderDecidesReadiness) {
  AppAnalyticsReadiness::SetFAInit(true);
  // The flag is true at this point, so a missing event can only come from the reader's answer.
  AppAnalyticsReadiness::SetReader([] { return false; });  // e.g. no boot component in the scene
  OrvoAnalytics::LogEvent("a", "b");
  EXPECT_TRUE(AppAnalyticsSdk::Calls("LogEvent").empty());
  // The reader gates app analytics alone; the design event still goes out.
  EXPECT_EQ(GameAnalyticsSdk::Calls("DesignEvent").size(), 1u);
}

TEST_F(OrvoAnalyticsTest, SingleReceiverAndMultiParameterCalls) {
  // Both gated receivers are on, so an entry missing below means the call doesn't send there, not
  // that it was held back.
  AppAnalyticsReadiness::SetFAInit(true);
  SocialNetworkSdk::SetInitialized(true);
  OrvoAnalytics::PostScore(7, 3);
  OrvoAnalytics::Share("image", "truck");
  OrvoAnalytics::Earn("coin", 5, "quest");
  OrvoAnalytics::Spend("gem", 1.5, "boost");
  OrvoAnalytics::FALogEvent("fa", "k", 2);
  OrvoAnalytics::FBLogEvent("fb", "lvl", 4);
  OrvoAnalytics::FBLogEvent("fb");
  EXPECT_EQ(ArgsOf(AppAnalyticsSdk::Calls("LogEvent")),
            (std::vector<Args>{
                {"post_score", "score=i:7", "level=i:3"},
                {"share", "content_type=s:image", "item_id=s:truck"},
                {"earn_virtual_currency", "virtual_currency_name=s:coin", "value=i:5", "Reason=s:quest"},
                {"spend_virtual_currency", "item_name=s:boost", "virtual_currency_name=s:gem", "value=d:1.5"},
                {"fa", "k=i:2"}}));
  // Earn books a source and Spend a sink; the int 5 and the double 1.5 both become text here.
  EXPECT_EQ(ArgsOf(GameAnalyticsSdk::Calls("ResourceEvent")),
            (std::vector<Args>{{"Source", "coin", "5", "quest", ""}, {"Sink", "gem", "1.5", "boost", ""}}));
  EXPECT_EQ(ArgsOf(SocialNetworkSdk::Calls("LogAppEvent")),
            (std::vector<Args>{{"fb_lvl", "sum:none", "fb_level=i:4"}, {"fb", "sum:none", "=s:"}}));
  EXPECT_TRUE(GameAnalyticsSdk::Calls("DesignEvent").empty());
}

TEST_F(OrvoAnalyticsTest, ProgressionEventsCarryTheirPartsAndScore) {
  OrvoAnalytics::ProgressionEventStart("w1");
  // An int after two names is the score; in the next line the third text is a name and the score
  // falls back to 0.
  OrvoAnalytics::ProgressionEventStart("w1", "l2", 9);
  OrvoAnalytics::ProgressionEventComplete("w1", "l2", "s3");
  EXPECT_EQ(ArgsOf(GameAnalyticsSdk::Calls("ProgressionEvent")),
            (std::vector<Args>{{"Start", "w1", "score=0"},
                               {"Start", "w1", "l2", "score=9"},
                               {"Complete", "w1", "l2", "s3", "score=0"}}));
  EXPECT_TRUE(AppAnalyticsSdk::Calls().empty());
}

TEST_F(OrvoAnalyticsTest, FloatValueTextFollowsTheCurrentCulture) {
  const Engine::CultureInfo* german = Engine::CultureInfo::Find("de-DE");
  ASSERT_NE(german, nullptr);
  Engine::CultureInfo::SetCurrentCulture(*german);
  OrvoAnalytics::LogEvent("Speed", "avg", 0.1f);
  // Seven significant digits round 1234567.89 up to 1234568, with no fraction and no grouping
  // marks left.
  OrvoAnalytics::LogEvent("Speed", "max", 1234567.89f);
  // Undone right after the calls, because the current culture is shared state and would change the
  // number texts of later code.
  Engine::CultureInfo::ResetCurrentCulture();
  EXPECT_EQ(ArgsOf(GameAnalyticsSdk::Calls("DesignEvent")),
            (std::vector<Args>{{"Speed:avg:0,1"}, {"Speed:max:1234568"}}));
}

TEST_F(OrvoAnalyticsTest, AttributionKeysTrackTheirSettingTokens) {
  // Five keys have a token of their own; the last two have none and still send an event, under
  // "Unknown".
  for (const char* key : {"Ads5User", "Ads10User", "Ads15User", "Aduser1", "Aduser2", "Ads20User", ""}) {
    GameLogic::AdjustAnalytics::LogAdEvent(key);
  }
  EXPECT_EQ(ArgsOf(Engine::AttributionSdk::Calls("TrackEvent")),
            (std::vector<Args>{
                {"tok005"}, {"tok010"}, {"tok015"}, {"tokau1"}, {"tokau2"}, {"Unknown"}, {"Unknown"}}));
}

}  // namespace
}  // namespace Orvo::Testing
