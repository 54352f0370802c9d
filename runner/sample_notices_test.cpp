// The sample game's notices through the runner: the scene's notification manager clears at
// start, the bundle schedules a reminder for noon tomorrow and opens the support screen once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "platform/sdk/customer_support_sdk.h"
#include "platform/sdk/local_notification_sdk.h"
#include "platform/text/date_time.h"
#include "runner/runner.h"
#include "services/notification_sender.h"

namespace {

namespace fs = std::filesystem;

class SampleNoticesTest : public ::testing::Test {
 protected:
  // The channel is reset once per process: this run stands for a fresh launch, also when
  // other runs came before it in this test program.
  void SetUp() override { Template::AndroidNotificationSender::ResetProcessState(); }
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  Engine::TestWorld tw;
};

TEST_F(SampleNoticesTest, TheBundleSchedulesAReminderAndOpensSupportOnce) {
  Runner::RunOptions options;
  options.gameFolder = Engine::TestWorld::SourceDir() / "game";
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 240;  // four seconds: the support screen opens after two
  options.seed = 1;
  ASSERT_EQ(Runner::Run(options), 0);

  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log,
                                ",Title:Roadnest,Msg:Your trucks are waiting at the roadside."));
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "[notices] support screen opened"));

  // The manager's clear at creation, then the first send's reset and the send.
  std::vector<std::string> names;
  for (const auto& call : Engine::LocalNotificationSdk::Calls()) names.push_back(call.name);
  EXPECT_EQ(names, (std::vector<std::string>{"CancelAllNotifications", "RegisterNotificationChannel",
                                             "CancelAllNotifications", "RegisterNotificationChannel",
                                             "SendNotification"}));
  const auto scheduled = Engine::LocalNotificationSdk::Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  const Engine::DateTime fires = scheduled[0].notification.fireTime;
  const Engine::DateTime noon = fires.AddSeconds(1).Date().AddHours(12);
  EXPECT_LE(fires, noon);
  EXPECT_GT(fires, noon.AddSeconds(-1));

  std::vector<std::string> steps;
  for (const auto& call : Engine::CustomerSupportSdk::Calls()) steps.push_back(call.name);
  EXPECT_EQ(steps, (std::vector<std::string>{"NewOperationConfig", "SetSelectIndex", "SetConversationTitle",
                                             "NewConversationConfig", "SetConversationIntent",
                                             "SetConversationConfig", "ShowOperation"}));
  EXPECT_EQ(Engine::CustomerSupportSdk::Calls("SetConversationTitle")[0].args,
            std::vector<std::string>{"s:Support"});
}

}  // namespace
