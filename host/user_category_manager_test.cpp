/*
 * Runs the manager in a simulated world whose wall clock follows the frames plus a jump that tests
 * add to imitate time away. Analytics events, tracked tokens and log lines are captured and
 * compared as text, and a fake ad source counts the interstitials. Each test creates the
 * component, feeds it videos, panel closes, purchases or pause messages, and steps the world so
 * that checks and coroutines can run. Preferences carry state from one component to the next, so
 * tests write them before Create to set up a returning player, or wipe them to begin again.
 */
#include "host/user_category_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host_test_fixture.h"
#include "host/register_content.h"
#include "platform/engine/player_prefs.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/text/date_time.h"
#include "services/ad_source.h"
#include "services/orvo_ads.h"
#include "services/orvo_analytics.h"

namespace {

using Engine::DateTime;
using Engine::LogType;
using Template::UserCategoryManager;

// An interstitial source that tests make ready or not.
class ReadySource : public Orvo::AdSource {
 public:
  std::string name() const override { return "ready"; }
  void Initialize() override {}
  bool IsInterstitialReady() override { return ready; }
  // Counts the request even when the source is not ready; the comma expression then returns the
  // ready flag.
  bool ShowInterstitial(Callback) override { return ++shows, ready; }
  bool IsRewardedVideoReady() override { return false; }
  bool ShowRewardedVideo(Callback, Callback) override { return false; }
  void OnPause() override {}
  void OnResume() override {}
  bool ready = true;
  int shows = 0;
};

class UserCategoryTest : public HostTesting::HostTest {
 protected:
  UserCategoryTest() {
    RegisterContent(world.registry());
    // Reads the current facts, adds one key and writes them back, so the other facts stay as they
    // were.
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.keys["ATTRIBUTION_TOKEN_AD_USER14"] = "adu14x";
    Engine::Application::SetFacts(facts);
    // Local time is eight hours ahead; the wall clock moves with the frames plus any jump.
    Engine::DateTime::SetTimeZone([](int64_t) { return Engine::TimeSpan::FromHours(8); });
    // A tick is 100 ns, so seconds are multiplied by 1e7: 30 s of frames move the clock by
    // 300,000,000 ticks.
    Engine::DateTime::SetClock(
        [this] { return start.Ticks() + jump + static_cast<int64_t>(world.clock().Now() * 1e7); });
    OrvoAnalytics::LogEventActionP3 = [this](std::string n, std::string k, std::string v) {
      events.push_back(n + "|" + k + "|" + v);
    };
    // The ad service is static, so it is reset both here and in the destructor to keep tests
    // apart.
    Orvo::OrvoAds::Reset();
    Orvo::OrvoAds::Initialize();
    source = std::make_shared<ReadySource>();
    Orvo::OrvoAds::AddSource(source);
    Orvo::OrvoAds::SetSourceLists({"ready"}, {"ready"});
  }
  // The event hook and the clock capture this fixture, so they must be taken out before it goes
  // away.
  ~UserCategoryTest() override {
    OrvoAnalytics::LogEventActionP3 = nullptr;
    Orvo::OrvoAds::Reset();
    Engine::DateTime::SetClock(nullptr);
    Engine::DateTime::SetTimeZone(nullptr);
  }

  // The threshold is set while the object is inactive, so it is in place before the manager's
  // first session check.
  UserCategoryManager* Create(float firstCategoryTime = 900.0f) {
    Engine::GameObject* object = Engine::GameObject::Create("UserCategory");
    object->SetActive(false);
    auto* manager = object->AddComponent<UserCategoryManager>();
    manager->firstCategoryTime = firstCategoryTime;
    object->SetActive(true);
    return manager;
  }
  // Moves only the wall clock. Frame time stands still, so the next scheduled check does not come
  // any sooner; negative seconds set the clock back.
  void Away(double seconds) { jump += static_cast<int64_t>(seconds * 1e7); }
  std::vector<std::string> Tracked() {
    std::vector<std::string> out;
    for (const auto& c : Engine::AttributionSdk::Calls("TrackEvent")) out.push_back(c.args.at(0));
    return out;
  }
  // rfind with position 0 matches only at the start of a line, so this counts lines that begin
  // with the prefix.
  size_t Lines(LogType type, const std::string& prefix) {
    size_t n = 0;
    for (const auto& line : world.log().Texts(type)) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  const DateTime start{2024, 3, 10, 2, 0, 0, 0, Engine::DateTimeKind::Utc};  // 10:00 local
  int64_t jump = 0;
  std::vector<std::string> events;
  std::shared_ptr<ReadySource> source;
};

TEST_F(UserCategoryTest, AFirstSessionOfFifteenMinutesClassifiesTheFirstDay) {
  for (int videos : {0, 1}) {
    // Without this the second pass would inherit the first one's category and session length, and
    // the day-1 rule acts on blank users only.
    Engine::PlayerPrefs::DeleteAll();
    events.clear();
    auto* manager = Create();
    for (int i = 0; i < videos; ++i) manager->AddAdCount();
    // The check near 900 s still reads about 870 s from the check before it. The next one comes
    // about 30 s later and finds enough, which the 35 s further down cover.
    world.StepSeconds(900, 1.0);
    EXPECT_EQ(manager->userCategory(), UserCategoryManager::blankUser)
        << "the 900th second is not checked yet";
    world.StepSeconds(35, 1.0);
    EXPECT_EQ(manager->userCategory(),
              videos == 0 ? UserCategoryManager::noAdUser : UserCategoryManager::adUser);
    EXPECT_EQ(events,
              (std::vector<std::string>{videos == 0 ? "UserCategory|Day1|NoAd" : "UserCategory|Day1|Ad"}));
    EXPECT_TRUE(world.log().Contains(LogType::Log, "会话时长足够第一次分类"));
    EXPECT_TRUE(world.log().Contains(LogType::Warning, videos == 0 ? "第一天分类:NoAd" : "第一天分类:Ad"));
    EXPECT_EQ(manager->nextCheckSesion(), UserCategoryManager::kNoMoreChecks);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("UserCategory"), manager->userCategory());
    Engine::DestroyImmediate(manager->gameObject());
  }
  // Both passes take 935 s each, so the second ends about 31 minutes after 10:00 and still logs
  // the hour 10.
  EXPECT_EQ(Lines(LogType::Warning, "Day1Category, 03/10/2024 10:"), 2u);
}

TEST_F(UserCategoryTest, SessionChecksRunEveryIntervalOfRealTimeAndClassifyInALaterFrame) {
  auto* manager = Create(0.0f);
  // With a threshold of 0 the very first check classifies, since a stored length of 0 already
  // meets it.
  world.Step();
  EXPECT_EQ(Lines(LogType::Log, "会话"), 1u);
  EXPECT_TRUE(world.log().Contains(LogType::Log, "会话时长足够第一次分类"));
  // Started in this frame, the classification runs in a later one; a second start is refused.
  manager->CheckUserCategory();
  EXPECT_EQ(Lines(LogType::Warning, "Day1Category, "), 0u);
  world.Step(3);
  EXPECT_EQ(Lines(LogType::Warning, "Day1Category, "), 1u);
  EXPECT_EQ(events.size(), 1u);
  // At one check every 30 s, this would leave room for four more if the checks went on.
  world.StepSeconds(120, 1.0);
  EXPECT_EQ(Lines(LogType::Warning, "Day1Category, "), 1u) << "no further checks once classified";

  Engine::PlayerPrefs::DeleteAll();
  Engine::DestroyImmediate(manager->gameObject());
  world.log().Clear();
  manager = Create();
  world.StepSeconds(95, 1.0);
  EXPECT_EQ(Lines(LogType::Log, "刷新会话, 等待下次检测"), 4u) << "at 0, 30, 60 and 90 s";
  // The check at about 90 s added the last span; the 5 s after it are not stored yet. The
  // tolerance covers frame steps.
  EXPECT_NEAR(manager->sesionSustain(), 90.0f, 1.5f);
}

TEST_F(UserCategoryTest, TimeAwayEndsTheSessionOnlyPastTheExpiry) {
  // The expiry is 1800 s: 31 minutes are 1860 s and end the session, 29 minutes are 1740 s and do
  // not. The line is the one expected directly on the resume.
  struct Case {
    double minutes;
    const char* line;
    float sustainAtLeast;
  };
  // Under the expiry the time away is added at the check, so the next check classifies.
  for (const Case& c : {Case{31, "会话过期", 0.0f}, Case{29, "刷新会话, 等待下次检测", 29 * 60.0f}}) {
    Engine::PlayerPrefs::DeleteAll();
    world.log().Clear();
    auto* manager = Create();
    world.StepSeconds(5, 1.0);
    world.world().SendApplicationPause(true);
    EXPECT_TRUE(world.log().Contains(LogType::Warning, "OnLeaveGame"));
    Away(c.minutes * 60);
    world.world().SendApplicationPause(false);
    EXPECT_TRUE(world.log().Contains(LogType::Warning, "OnBackGame"));
    EXPECT_TRUE(world.log().Contains(LogType::Log, c.line)) << c.minutes;
    EXPECT_GE(manager->sesionSustain(), c.sustainAtLeast) << "time away under the expiry counts as session";
    // After 31 minutes the resume has already started the classification. After 29 the next check,
    // 30 s on, finds at least 1740 s against the 900 needed.
    world.StepSeconds(35, 1.0);
    EXPECT_EQ(manager->userCategory(), UserCategoryManager::noAdUser) << c.minutes;
    Engine::DestroyImmediate(manager->gameObject());
  }
}

TEST_F(UserCategoryTest, TheSecondDayClassifiesOnceOnAResume) {
  auto* manager = Create();
  // Eight videos meet the day-2 threshold but stay under the ten of the long-term rule, so only
  // day 2 can make this an ad user.
  for (int i = 0; i < 8; ++i) manager->AddAdCount();
  world.Step();
  world.world().SendApplicationPause(true);
  // The local date becomes March 11, so the resume takes the day-2 branch and skips the session
  // check, which would have found an expired session.
  Away(24 * 3600);
  world.world().SendApplicationPause(false);
  world.Step(2);
  EXPECT_EQ(manager->userCategory(), UserCategoryManager::adUser);
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|Day2|BlankToAd"}));
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "第二天分类:BlankToAd"));
  EXPECT_EQ(Lines(LogType::Warning, "Day2Category, 03/11/2024 10:00"), 1u);
  // A second resume that day is a session check; a direct second run says it is not day 2.
  world.world().SendApplicationPause(true);
  world.world().SendApplicationPause(false);
  world.Step(2);
  EXPECT_EQ(Lines(LogType::Warning, "Day2Category, "), 1u);
  manager->Day2Category();
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "Today is not day2"));
  EXPECT_EQ(events.size(), 1u);
  // Day 1 rules do not run on a later day.
  manager->Day1Category();
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "Today is not day1"));
}

TEST_F(UserCategoryTest, AnAdUserOnDayTwoKeepsTheCategoryAndStillReportsIt) {
  auto* manager = Create(0.0f);
  manager->AddAdCount();
  // Time for the first check and the coroutine it starts; one video is enough for an ad user on
  // day 1.
  world.Step(3);
  ASSERT_EQ(manager->userCategory(), UserCategoryManager::adUser);
  events.clear();
  Away(24 * 3600);
  // No pause comes first: the day-2 decision compares stored dates and does not need the time of
  // leaving.
  world.world().SendApplicationPause(false);
  world.Step(2);
  // One video is below the day-2 threshold of 8, but an existing ad user is not moved down, and
  // the event is still sent.
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|Day2|AdToAd"}));
  EXPECT_EQ(manager->userCategory(), UserCategoryManager::adUser);
}

TEST_F(UserCategoryTest, AClockSetBackBeforeDayOneForcesTheSecondDay) {
  auto* manager = Create();
  world.Step();
  // Moves the date from March 10 to March 7, before the stored first day.
  Away(-3 * 24 * 3600);
  world.world().SendApplicationPause(false);
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "Time error, force Day2Category"));
  world.Step(2);
  // With no videos watched the forced day-2 rule gives NoAd, as it would on a real second day.
  EXPECT_EQ(manager->userCategory(), UserCategoryManager::noAdUser);
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|Day2|BlankToNoAd"}));
}

TEST_F(UserCategoryTest, TheFourteenthVideoOnDayOneMarksAnAdUserOnce) {
  auto* manager = Create();
  // Twenty videos pass both marks, the tenth and the fourteenth, and go on far enough to show that
  // neither repeats.
  for (int i = 0; i < 20; ++i) manager->AddAdCount();
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"adu14x"}));
  EXPECT_EQ(Lines(LogType::Error, "是个广告用户14"), 1u);
  // The tenth video already made it an ad user.
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|LongTime|BlankToAd"}));
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "长期分类:BlankToAd"));

  // On a later day, and after the first component is gone, nothing is tracked twice.
  Engine::DestroyImmediate(manager->gameObject());
  // Resets only the counter. The stored first day stays March 10, so the fourteenth video on March
  // 11 fails the date test.
  Engine::PlayerPrefs::SetInt("TotalRewardVideoWatched", 0);
  Away(24 * 3600);
  manager = Create();
  for (int i = 0; i < 14; ++i) manager->AddAdCount();
  EXPECT_EQ(Tracked().size(), 1u);
}

TEST_F(UserCategoryTest, TenVideosOnALaterDayMakeANoAdUserAnAdUser) {
  // Stored values go in before Create, because Awake reads them.
  Engine::PlayerPrefs::SetInt("UserCategory", UserCategoryManager::noAdUser);
  Engine::PlayerPrefs::SetString(
      "Day1Date", DateTime(2024, 3, 1, 0, 0, 0, 0, Engine::DateTimeKind::Local).ToRoundTripString());
  auto* manager = Create();
  for (int i = 0; i < 10; ++i) manager->AddAdCount();
  EXPECT_EQ(manager->userCategory(), UserCategoryManager::adUser);
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|LongTime|NoAdToAd"}));
  // Stored counts already past the threshold classify at creation.
  Engine::DestroyImmediate(manager->gameObject());
  // The count of ten stays stored while the category goes back to blank, so Awake alone classifies
  // and no frame has to run.
  Engine::PlayerPrefs::SetInt("UserCategory", UserCategoryManager::blankUser);
  events.clear();
  Create();
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|LongTime|BlankToAd"}));
}

TEST_F(UserCategoryTest, PurchasesMakeAPayingUserAndSayWhenItWasOneAlready) {
  auto* manager = Create();
  manager->HaveBeenIap();
  manager->HaveBeenIap();
  EXPECT_EQ(events, (std::vector<std::string>{"UserCategory|Iap|BlankToIap", "UserCategory|Iap|IapToIap"}));
  EXPECT_EQ(Lines(LogType::Warning, "TurnToIap"), 1u);
  EXPECT_EQ(Lines(LogType::Warning, "IapKeep"), 1u);
  EXPECT_EQ(manager->userCategory(), UserCategoryManager::iapUser);
  // Neither a video nor the day-1 rule may replace a paying user: the first is far from any
  // threshold, and the second acts on blank users only.
  manager->AddAdCount();
  manager->Day1Category();
  EXPECT_EQ(manager->userCategory(), UserCategoryManager::iapUser);
}

TEST_F(UserCategoryTest, InterstitialsComeEveryThirdCloseAndAtLeastTheIntervalApart) {
  Engine::PlayerPrefs::SetInt("UserCategory", UserCategoryManager::noAdUser);
  auto* manager = Create();
  manager->OnCloseFullScreenPanel();
  manager->OnCloseFullScreenPanel();
  EXPECT_EQ(source->shows, 0);
  // The counter goes 3, 2, 1, 0, and the interval is already met because nothing was shown before.
  manager->OnCloseFullScreenPanel();
  EXPECT_EQ(source->shows, 1);
  EXPECT_EQ(Lines(LogType::Error, "弹出插屏"), 1u);
  world.StepSeconds(100, 1.0);
  // Brings the counter to 0 again, but 100 s is less than 180, so it stays there and no reset
  // happens.
  for (int i = 0; i < 3; ++i) manager->OnCloseFullScreenPanel();
  EXPECT_EQ(source->shows, 1) << "the third close only 100 s later";
  EXPECT_EQ(manager->showInterstitialRemainCount(), 0);
  world.StepSeconds(81, 1.0);
  // 181 s have now passed. The counter drops to -1, which still counts as due, and showing the ad
  // sets it back to 3.
  manager->OnCloseFullScreenPanel();
  EXPECT_EQ(source->shows, 2) << "the fourth close past 180 s";
  EXPECT_EQ(manager->showInterstitialRemainCount(), 3);

  // Not ready: nothing resets, so the next close tries again.
  world.StepSeconds(200, 1.0);
  source->ready = false;
  for (int i = 0; i < 3; ++i) manager->OnCloseFullScreenPanel();
  EXPECT_EQ(manager->showInterstitialRemainCount(), 0);
  source->ready = true;
  manager->OnCloseFullScreenPanel();
  EXPECT_EQ(manager->showInterstitialRemainCount(), 3);
  // Two shows earlier, one attempt while not ready and one retry make four: the line is logged
  // before readiness is tested.
  EXPECT_EQ(Lines(LogType::Error, "弹出插屏"), 4u) << "the not-ready turn logs too";
}

TEST_F(UserCategoryTest, AnAdUserSeesNoInterstitialButThePacingCycles) {
  Engine::PlayerPrefs::SetInt("UserCategory", UserCategoryManager::adUser);
  auto* manager = Create();
  const DateTime before = manager->lastShowInterstitial();
  for (int i = 0; i < 3; ++i) manager->OnCloseFullScreenPanel();
  EXPECT_EQ(source->shows, 0);
  EXPECT_EQ(manager->showInterstitialRemainCount(), 3);
  // The time moves although no ad appeared, because the reset also runs for categories that get
  // none.
  EXPECT_GT(manager->lastShowInterstitial(), before);
  EXPECT_EQ(Lines(LogType::Error, "弹出插屏"), 0u);
}

TEST_F(UserCategoryTest, TheCategoryNamesAndTheLastInstance) {
  EXPECT_EQ(UserCategoryManager::GetUserCategoryStr(0), "Blank");
  EXPECT_EQ(UserCategoryManager::GetUserCategoryStr(1), "Iap");
  EXPECT_EQ(UserCategoryManager::GetUserCategoryStr(2), "Ad");
  EXPECT_EQ(UserCategoryManager::GetUserCategoryStr(3), "NoAd");
  EXPECT_EQ(UserCategoryManager::GetUserCategoryStr(4), "Unknown");
  auto* manager = Create();
  EXPECT_EQ(UserCategoryManager::instantiate(), manager);
  // Awake moved the object to the scene that survives loads, and it also stored the first day
  // checked below.
  EXPECT_EQ(manager->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_TRUE(Engine::PlayerPrefs::HasKey("Day1Date"));
  Engine::DestroyImmediate(manager->gameObject());
  // Destroying the holder empties the slot, so callers get null and not a dead component.
  EXPECT_EQ(UserCategoryManager::instantiate(), nullptr);
}

}  // namespace
