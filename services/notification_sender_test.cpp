/*
 * Checks the notification sender and the push manager against LocalNotificationSdk, which records
 * calls and holds the resulting schedule and channels. A delay in days, hours, minutes and seconds
 * is added to a controlled clock to give a fire time, which the Android sender passes to the SDK
 * with a running number. The sender's initialised flag and number are process-wide, so the cases
 * depend on starting uninitialised and on the order of sends, clears and restarts. The push
 * manager sits on top: it caches pushes by group, schedules them when the application pauses and
 * clears the schedule when it resumes.
 */
#include "services/notification_sender.h"

#include <string>
#include <vector>

#include "platform/engine/scene_manager.h"
#include "platform/sdk/local_notification_sdk.h"
#include "platform/text/culture_info.h"
#include "services/push_manager.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Engine::DateTime;
using Engine::LocalNotificationSdk;
using Engine::LogType;
using Template::AndroidNotificationSender;
using Template::NotificationInfo;
using Template::NotificationSender;

// Names come back in call order, so comparing the whole list also checks the order and that no
// further SDK call was made.
std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const auto& call : LocalNotificationSdk::Calls()) names.push_back(call.name);
  return names;
}

// Reads the numbers still on the schedule, not those ever handed out; a cancelled notification
// drops out of this list.
std::vector<int> Numbers() {
  std::vector<int> numbers;
  for (const auto& s : LocalNotificationSdk::Scheduled()) numbers.push_back(s.notification.number);
  return numbers;
}

std::vector<DateTime> FireTimes() {
  std::vector<DateTime> times;
  for (const auto& s : LocalNotificationSdk::Scheduled()) times.push_back(s.notification.fireTime);
  return times;
}

class NotificationTest : public ServicesTest {};

// The first send cancels what is scheduled, registers the channel and only then schedules, so the
// notification lands on a channel that exists.
TEST_F(NotificationTest, FirstSendResetsTheChannelThenSchedulesOnIt) {
  EXPECT_EQ(AndroidNotificationSender::CHANNEL_ID, "garage_notify_channel");
  EXPECT_FALSE(AndroidNotificationSender::isInitialized());
  AndroidNotificationSender::SendNotification("T", "M", DateTime(2024, 3, 11, 9, 0, 0),
                                              std::string("icon_s"));
  EXPECT_TRUE(AndroidNotificationSender::isInitialized());
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"CancelAllNotifications", "RegisterNotificationChannel",
                                                   "SendNotification"}));

  const auto channels = LocalNotificationSdk::Channels();
  ASSERT_EQ(channels.size(), 1u);
  // The channel is compared as a whole value, so a change to one setting in the sender fails this
  // case.
  Engine::NotificationChannel expected;
  expected.id = "garage_notify_channel";
  expected.name = "Garage Channel";
  expected.description = "Generic notifications";
  expected.importance = 4;
  expected.canBypassDnd = false;
  expected.canShowBadge = true;
  expected.enableLights = true;
  expected.enableVibration = false;
  expected.lockScreenVisibility = 1;
  EXPECT_EQ(channels[0], expected);

  const auto scheduled = LocalNotificationSdk::Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].channelId, "garage_notify_channel");
  EXPECT_EQ(scheduled[0].notification.title, "T");
  EXPECT_EQ(scheduled[0].notification.text, "M");
  EXPECT_EQ(scheduled[0].notification.smallIcon, std::optional<std::string>("icon_s"));
  EXPECT_EQ(scheduled[0].notification.largeIcon, std::nullopt);
  // Numbering starts at 1, not 0.
  EXPECT_EQ(scheduled[0].notification.number, 1);
  // The date is written month first here: 03/11/2024 is 11 March, the fire time passed above.
  EXPECT_EQ(world_.log().Texts(LogType::Log),
            (std::vector<std::string>{"RegisterNotification:03/11/2024 09:00:00,Title:T,Msg:M"}));
}

TEST_F(NotificationTest, TheLogLineUsesTheCurrentCulturesGeneralForm) {
  // The culture has to be in place before the send, because the log line is formatted during it.
  Engine::ScopedCulture german(*Engine::CultureInfo::Find("de-DE"));
  AndroidNotificationSender::SendNotification("Hallo", "Welt", DateTime(2024, 3, 11, 9, 5, 7));
  EXPECT_TRUE(
      world_.log().Contains(LogType::Log, "RegisterNotification:11.03.2024 09:05:07,Title:Hallo,Msg:Welt"));
}

// The fixture's clock stands at 2024-03-10 12:00 in a zone at universal time unless a case
// moves it.
struct NoonCase {
  // Shown through SCOPED_TRACE, so a failure in the loop tells which case it came from.
  const char* name;
  DateTime now;  // local
  int offsetHours;
  // The delay as handed to Push; parts may be negative.
  int day, hour, minute, second;
  DateTime fires;  // local
};

// With a day of 1 or more, the cases expect 12:00 on today plus that many days, whatever the hour,
// minute and second say. From 18:00 on 10 March, 1 day 8:30 would plainly end at 02:30 on 12
// March, but noon on 11 March is expected. With day 0 or below the whole span is added to now:
// 18:00 less 1 h 30 min is 16:30. Three days from 27 February 2024 is 1 March, as that year has a
// 29 February.
TEST_F(NotificationTest, PushFollowsTheNoonRule) {
  const NoonCase cases[] = {
      {"evening, one day ahead: next noon, not 08:30", DateTime(2024, 3, 10, 18, 0, 0), 0, 1, 8, 30, 0,
       DateTime(2024, 3, 11, 12, 0, 0)},
      {"day 0 keeps the delay", DateTime(2024, 3, 10, 18, 0, 0), 0, 0, 2, 0, 0,
       DateTime(2024, 3, 10, 20, 0, 0)},
      {"a negative delay moves it back", DateTime(2024, 3, 10, 18, 0, 0), 0, 0, -1, -30, 0,
       DateTime(2024, 3, 10, 16, 30, 0)},
      {"a negative day is a delay too", DateTime(2024, 3, 10, 18, 0, 0), 0, -1, 0, 0, 0,
       DateTime(2024, 3, 9, 18, 0, 0)},
      {"morning, three days ahead", DateTime(2024, 2, 27, 7, 15, 0), 0, 3, 0, 0, 0,
       DateTime(2024, 3, 1, 12, 0, 0)},
      {"another zone counts from its own today", DateTime(2024, 3, 11, 2, 0, 0), 8, 1, 0, 0, 0,
       DateTime(2024, 3, 12, 12, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the schedule between cases, since each one expects exactly one fire time.
    LocalNotificationSdk::Reset();
    const Engine::TimeSpan offset = Engine::TimeSpan::FromHours(c.offsetHours);
    // The offset is captured by value, because the zone function is kept after this iteration's
    // local is gone.
    Engine::DateTime::SetTimeZone([offset](int64_t) { return offset; });
    // The clock is set in universal ticks, so the offset is taken off the local time. In the last
    // case 02:00 on 11 March at +8 is 18:00 on 10 March, and counting days from the universal date
    // would give noon on the 11th, not the expected 12th.
    const int64_t utc = (c.now - offset).Ticks();
    Engine::DateTime::SetClock([utc] { return utc; });
    // Content comes before title here, the reverse of AndroidNotificationSender::SendNotification.
    NotificationSender::Push(c.day, c.hour, c.minute, c.second, "content", "title");
    EXPECT_EQ(FireTimes(), std::vector<DateTime>{c.fires});
  }
}

// With now at 18:00:00.250 the fire time may fall short of noon by less than a second, but must
// not come after it. The bounds leave room for a delay counted in whole seconds.
TEST_F(NotificationTest, NoonIsReachedWithinASecondWhenNowHasAFraction) {
  SetLocalNow(DateTime(2024, 3, 10, 18, 0, 0).AddMilliseconds(250));
  NotificationSender::Push(1, 0, 0, 0, "c", "t");
  ASSERT_EQ(FireTimes().size(), 1u);
  const Engine::TimeSpan early = DateTime(2024, 3, 11, 12, 0, 0) - FireTimes()[0];
  EXPECT_GE(early, Engine::TimeSpan());
  EXPECT_LT(early, Engine::TimeSpan::FromSeconds(1));
}

// Send and GetNotificationTime do not apply the noon rule, even for a day of 1. 23:30 on 10 March
// plus 1 day 1:01:01 crosses midnight twice and gives 00:31:01 on 12 March.
TEST_F(NotificationTest, SendAndGetNotificationTimeAddTheSpanToNow) {
  SetLocalNow(DateTime(2024, 3, 10, 23, 30, 0));
  EXPECT_EQ(NotificationSender::GetNotificationTime(1, 1, 1, 1), DateTime(2024, 3, 12, 0, 31, 1));
  NotificationSender::Send(1, 8, 30, 0, "content", "title");
  const auto scheduled = LocalNotificationSdk::Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  // 23:30 on 10 March plus 1 day 8:30 is 08:00 on 12 March; Push with the same arguments would
  // land on noon of the 11th.
  EXPECT_EQ(scheduled[0].notification.fireTime, DateTime(2024, 3, 12, 8, 0, 0));
  EXPECT_EQ(scheduled[0].notification.title, "title");
  EXPECT_EQ(scheduled[0].notification.text, "content");
  EXPECT_EQ(scheduled[0].notification.smallIcon, std::nullopt);
}

TEST_F(NotificationTest, NumbersRestartAfterAProcessRestartAndAfterAClear) {
  // The three sends share one fire time and text, yet stay separate entries with their own
  // numbers.
  for (int i = 0; i < 3; ++i) NotificationSender::Send(0, 1, 0, 0, "c", "t");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));

  // The device keeps the schedule; the new process's first send cancels it.
  LocalNotificationSdk::SimulateRestart();
  // The restart is simulated on two sides: the SDK call above covers the device, this one clears
  // the sender's static flag and number.
  AndroidNotificationSender::ResetProcessState();
  // These are still the old notifications; nothing has been sent since the restart.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  for (int i = 0; i < 3; ++i) NotificationSender::Send(0, 2, 0, 0, "c", "t");
  // Three entries rather than six show that the first send after the restart cancelled the old
  // ones and began again at 1.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  // The very first send cancelled too, so a count of 1 means the simulated restart also emptied
  // the recorded calls.
  EXPECT_EQ(LocalNotificationSdk::Calls("CancelAllNotifications").size(), 1u);

  // A clear resets the channel; the flag stays set, so the next send does not reset again.
  AndroidNotificationSender::ClearAllNotifications();
  EXPECT_TRUE(AndroidNotificationSender::isInitialized());
  EXPECT_TRUE(LocalNotificationSdk::Scheduled().empty());
  NotificationSender::Send(0, 0, 5, 0, "c", "t");
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
  // One cancel came from the first send after the restart and one from the clear; the send after
  // the clear added none.
  EXPECT_EQ(LocalNotificationSdk::Calls("CancelAllNotifications").size(), 2u);
}

// A clear resets the channel but does not set the initialised flag, so the first send still does
// its own reset. Cancel and register therefore appear twice before the single send.
TEST_F(NotificationTest, AClearBeforeAnySendLeavesTheFirstSendItsReset) {
  AndroidNotificationSender::ClearAllNotifications();
  EXPECT_FALSE(AndroidNotificationSender::isInitialized());
  NotificationSender::Send(0, 0, 5, 0, "c", "t");
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"CancelAllNotifications", "RegisterNotificationChannel",
                                                   "CancelAllNotifications", "RegisterNotificationChannel",
                                                   "SendNotification"}));
  EXPECT_TRUE(AndroidNotificationSender::isInitialized());
}

// Sending a NotificationInfo goes straight to the SDK: no cancel, no channel registration, and the
// flag stays unset. It still takes the next running number, hence 1 and 2.
TEST_F(NotificationTest, TheRecordFormSkipsInit) {
  // The last two fields are the small and the large icon, in that order.
  NotificationInfo info{"T", "M", DateTime(2024, 3, 12, 8, 0, 0), std::nullopt, std::string("big")};
  AndroidNotificationSender::SendNotification(info);
  AndroidNotificationSender::SendNotification(info);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"SendNotification", "SendNotification"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(AndroidNotificationSender::isInitialized());
  EXPECT_EQ(LocalNotificationSdk::Scheduled()[0].notification.largeIcon, std::optional<std::string>("big"));
  // The next send with a fire time resets once and numbers from 1 again.
  AndroidNotificationSender::SendNotification("T", "M", DateTime(2024, 3, 12, 8, 0, 0));
  // A single entry numbered 1 shows that both record sends were cancelled by the reset.
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
}

// Despite its name, ReSendNotification schedules nothing: before initialisation it makes no SDK
// call, and afterwards it empties the schedule and puts the number back to 1.
TEST_F(NotificationTest, ReSendResetsOnlyAnInitialisedChannel) {
  AndroidNotificationSender::ReSendNotification();
  EXPECT_TRUE(LocalNotificationSdk::Calls().empty());
  NotificationSender::Send(0, 1, 0, 0, "c", "t");
  NotificationSender::Send(0, 1, 0, 0, "c", "t");
  AndroidNotificationSender::ReSendNotification();
  EXPECT_EQ(AndroidNotificationSender::notificationId(), 1);
  EXPECT_TRUE(LocalNotificationSdk::Scheduled().empty());
  // One registration belongs to the first send and one to the reset.
  EXPECT_EQ(LocalNotificationSdk::Calls("RegisterNotificationChannel").size(), 2u);
  EXPECT_EQ(LocalNotificationSdk::Channels().size(), 1u);  // the same channel, updated
}

// A million days is about 2,738 years, so the first date falls before year 1; four million is
// about 10,951 years, which takes the second past year 12000. The error has to come out of the
// plain path and the noon path alike.
TEST_F(NotificationTest, ASpanBeyondTheCalendarRaises) {
  EXPECT_THROW(NotificationSender::Send(-1'000'000, 0, 0, 0, "c", "t"), Engine::ArgumentError);
  EXPECT_THROW(NotificationSender::Push(4'000'000, 0, 0, 0, "c", "t"), Engine::ArgumentError);
}

class PushManagerTest : public ServicesTest {
 protected:
  // Adding the component is enough to clear the schedule and set the instance, so a test that
  // counts cancels has to allow for this one.
  PushManager* Create() {
    auto* object = Engine::GameObject::Create("PushManager");
    return object->AddComponent<PushManager>();
  }
  // Titles in schedule order, which the group tests use to tell in what order the cache was
  // walked.
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& s : LocalNotificationSdk::Scheduled()) titles.push_back(s.notification.title);
    return titles;
  }
};

TEST_F(PushManagerTest, CreationClearsAndMakesItTheInstanceThatSurvivesSceneLoads) {
  EXPECT_EQ(PushManager::instance(), nullptr);
  PushManager* manager = Create();
  EXPECT_EQ(PushManager::instance(), manager);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"CancelAllNotifications", "RegisterNotificationChannel"}));
  // The clear made on creation leaves the flag unset, so the first send afterwards resets the
  // channel again.
  EXPECT_FALSE(AndroidNotificationSender::isInitialized());
  // The new scene has no objects, so a manager that belonged to the old scene would have nothing
  // to take its place.
  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "Other");
  Step();
  ASSERT_NE(PushManager::instance(), nullptr);
  EXPECT_EQ(PushManager::instance()->gameObject()->scene().name(), "DontDestroyOnLoad");
  // A later manager takes over as the instance, and destroying it leaves null instead of falling
  // back to the first.
  PushManager* second = Create();
  EXPECT_EQ(PushManager::instance(), second);
  Engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(PushManager::instance(), nullptr);
}

// Groups are scheduled in the order in which they were first added, and entries within a group in
// the order added. A2 therefore comes before B1 although it was added later.
TEST_F(PushManagerTest, PauseSchedulesTheCacheByGroupAndKeepsIt) {
  PushManager* manager = Create();
  SetLocalNow(DateTime(2024, 3, 10, 18, 0, 0));
  manager->AddPushData(0, 1, 0, 0, "soon", "A1", "a");
  manager->AddPushData(1, 8, 30, 0, "tomorrow", "B1", "b");
  manager->AddPushData(0, 2, 0, 0, "later", "A2", "a");
  Engine::World::Current().SendApplicationPause(true);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A1", "A2", "B1"}));
  // Group a has day 0, so 18:00 plus 1 h and plus 2 h; B1 has day 1 and moves to noon on the 11th.
  EXPECT_EQ(FireTimes(),
            (std::vector<DateTime>{DateTime(2024, 3, 10, 19, 0, 0), DateTime(2024, 3, 10, 20, 0, 0),
                                   DateTime(2024, 3, 11, 12, 0, 0)}));
  EXPECT_EQ(LocalNotificationSdk::Scheduled()[2].notification.text, "tomorrow");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));

  // Resuming cancels the schedule but leaves both groups in the cache, so the next pause schedules
  // the same three without new AddPushData calls.
  Engine::World::Current().SendApplicationPause(false);
  EXPECT_TRUE(LocalNotificationSdk::Scheduled().empty());
  ASSERT_EQ(manager->cache().size(), 2u);
  Engine::World::Current().SendApplicationPause(true);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A1", "A2", "B1"}));
}

// Removing a group empties its list but keeps its place. That is why A2, added to a after B, is
// still scheduled before B.
TEST_F(PushManagerTest, RemovePushDataEmptiesAKnownGroupAndIgnoresAnUnknownOne) {
  PushManager* manager = Create();
  manager->AddPushData(0, 1, 0, 0, "c", "A", "a");
  manager->RemovePushData("never");
  ASSERT_EQ(manager->cache().size(), 1u);
  manager->RemovePushData("a");
  ASSERT_EQ(manager->cache().size(), 1u);
  EXPECT_EQ(manager->cache()[0].first, "a");
  EXPECT_TRUE(manager->cache()[0].second.empty());
  manager->AddPushData(0, 1, 0, 0, "c", "B", "b");
  manager->AddPushData(0, 1, 0, 0, "c", "A2", "a");
  // Notify schedules the cache directly, without a pause.
  manager->Notify();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A2", "B"}));
}

TEST_F(PushManagerTest, AnEmptyCacheSchedulesNothingAndResumeStillClears) {
  Create();
  NotificationSender::Send(0, 1, 0, 0, "from a script", "S");
  // Creation and the first send have both cancelled already, so the count is taken here and only
  // the growth is checked.
  const size_t cancels = LocalNotificationSdk::Calls("CancelAllNotifications").size();
  Engine::World::Current().SendApplicationPause(true);
  // A pause with an empty cache does not clear, so a notification sent by other code stays
  // scheduled until the resume.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"S"}));
  Engine::World::Current().SendApplicationPause(false);
  EXPECT_TRUE(LocalNotificationSdk::Scheduled().empty());
  EXPECT_EQ(LocalNotificationSdk::Calls("CancelAllNotifications").size(), cancels + 1);
}

TEST_F(PushManagerTest, PushFormsUseTheNoonRuleAndTheClearFormsClear) {
  PushManager* manager = Create();
  SetLocalNow(DateTime(2024, 3, 10, 18, 0, 0));
  // PushData takes the title before the content, while the Push below takes the content first. Day
  // 2 leads to noon on the 12th and the 3:04:05 is dropped.
  manager->Push(PushData(2, 3, 4, 5, "T", "C"));
  manager->Push(0, 0, 10, 0, "content", "title");
  EXPECT_EQ(FireTimes(),
            (std::vector<DateTime>{DateTime(2024, 3, 12, 12, 0, 0), DateTime(2024, 3, 10, 18, 10, 0)}));
  EXPECT_EQ(LocalNotificationSdk::Scheduled()[0].notification.title, "T");
  EXPECT_EQ(LocalNotificationSdk::Scheduled()[0].notification.text, "C");
  for (auto clear : {&PushManager::ClearAllNotifications, &PushManager::Init, &PushManager::Initialize}) {
    // Something is scheduled before each call, since otherwise the empty check would pass without
    // any clearing.
    manager->Push(0, 1, 0, 0, "c", "t");
    (manager->*clear)();
    EXPECT_TRUE(LocalNotificationSdk::Scheduled().empty());
  }
  const PushData data(1, 2, 3, 4, "title", "content");
  EXPECT_EQ(data.Day(), 1);
  EXPECT_EQ(data.Hour(), 2);
  EXPECT_EQ(data.Minute(), 3);
  EXPECT_EQ(data.Second(), 4);
  EXPECT_EQ(data.Title(), "title");
  EXPECT_EQ(data.Content(), "content");
}

}  // namespace
}  // namespace Orvo::Testing
