// Runs the sample game headless for a fixed number of frames and checks the vehicle visits:
// each visit ends once as finished, every spot reservation is released, the kiosk queue is
// empty, and no error line appears but the boot's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "platform/text/date_time.h"
#include "runner/runner.h"
#include "world/placeholder_manager.h"
#include "world/queue_point.h"

namespace {

class WorldVisitsTest : public ::testing::Test {
 protected:
  // The first-day classification compares the install day with today: the wall clock runs on
  // from noon of a fixed day, so a run that starts just before midnight stays on its first day.
  void SetUp() override {
    const auto start = std::chrono::steady_clock::now();
    const int64_t noon = Engine::DateTime(2026, 6, 15, 12, 0, 0, 0, Engine::DateTimeKind::Utc).Ticks();
    Engine::DateTime::SetClock([start, noon] {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
      return noon + elapsed.count() / 100;
    });
    Engine::DateTime::SetTimeZone([](int64_t) { return Engine::TimeSpan(); });
  }
  void TearDown() override {
    Engine::DateTime::SetClock({});
    Engine::DateTime::SetTimeZone({});
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  Engine::TestWorld tw;
};

TEST_F(WorldVisitsTest, SampleGameFinishesEveryVisitOnceAndLeavesTheForecourtClean) {
  Runner::RunOptions options;
  options.gameFolder = Engine::TestWorld::SourceDir() / "game";
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 50 * 60;  // 50 s of game time, before the bundle quits
  options.seed = 1;
  options.noInput = true;  // the visits alone, without the sample's input scripts
  // The forecourt as the last frame left it, before the application ends.
  bool checked = false;
  options.beforeEnd = [&checked] {
    checked = true;
    GameLogic::PlaceholderManager* spots = GameLogic::PlaceholderManager::GetInstance();
    ASSERT_NE(spots, nullptr);
    EXPECT_TRUE(spots->_objectDict.empty());
    EXPECT_EQ(spots->GetAreaPlaceCount("Forecourt", 0), 0);
    Engine::GameObject* queue = Engine::GameObject::Find("Forecourt/Queue");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetComponent<QueuePoint>()->Count(), 0);
    // Playback put every driver back where the visit found it.
    Engine::GameObject* driver = Engine::GameObject::Find("Forecourt/Drivers/Driver1");
    ASSERT_NE(driver, nullptr);
    EXPECT_NEAR(driver->transform()->position().x, -4.0f, 1e-4);
  };
  ASSERT_EQ(Runner::Run(options), 0);
  EXPECT_TRUE(checked);
  // The application ended: the scene and the boot kept across loads are gone.
  EXPECT_EQ(Engine::GameObject::Find("Forecourt/Queue"), nullptr);
  EXPECT_EQ(GameLogic::PlaceholderManager::GetInstance(), nullptr);

  std::set<std::string> finishedVisits;
  const std::regex finishedLine(R"(\[visits\] visit (\d+) finished)");
  for (const std::string& text : tw.log().Texts(Engine::LogType::Log)) {
    std::smatch m;
    if (std::regex_search(text, m, finishedLine)) {
      EXPECT_TRUE(finishedVisits.insert(m[1]).second) << "visit " << m[1] << " finished twice";
    }
  }
  EXPECT_EQ(finishedVisits, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log,
                                "[visits] summary: 6 visits finished, 0 failed, 6 check-outs, of 6 planned"));
  EXPECT_FALSE(tw.log().Contains(Engine::LogType::Log, "failed:"));

  // The boot's lines, the cloud save's scene-load line and the paced interstitial of the
  // player classified on the first day.
  const std::set<std::string> expectedErrors = {
      "本地", "InitManager初始化完成", "OnSceneLoaded ..........................................Main",
      "弹出插屏"};
  for (const std::string& text : tw.log().Texts(Engine::LogType::Error)) {
    EXPECT_TRUE(expectedErrors.count(text)) << "unexpected error line: " << text;
  }
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "弹出插屏"));
  EXPECT_EQ(tw.log().Count(Engine::LogType::Exception), 0u);
  for (const std::string& text : tw.log().Texts(Engine::LogType::Warning)) {
    EXPECT_TRUE(text.rfind("Day1Category, ", 0) == 0 || text == "第一天分类:NoAd")
        << "unexpected warning: " << text;
  }
  EXPECT_EQ(tw.log().Count(Engine::LogType::Warning), 2u);
}

}  // namespace
