// Runs the sample game headless for 20 s without input and checks its ambient pieces: the lamps
// switched on together at night, each truck logged once as it passes the entrance trigger, the
// barrier opened by the trucks and closed by itself, the day-night look at night, and the one
// audio listener on the ground point the camera looks at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"
#include "runner/runner.h"
#include "world/day_night_manager.h"
#include "world/light_object.h"

namespace {

class WorldAmbientTest : public ::testing::Test {
 protected:
  void SetUp() override { GameLogic::LightObject::ResetList(); }
  void TearDown() override {
    GameLogic::LightObject::ResetList();
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : tw.log().Texts(Engine::LogType::Log)) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }
  Engine::TestWorld tw;
};

TEST_F(WorldAmbientTest, TheSampleSiteIsLitAndItsTriggersAnswerTheTrucks) {
  Runner::RunOptions options;
  options.gameFolder = Engine::TestWorld::SourceDir() / "game";
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 20 * 60;
  options.seed = 1;
  options.noInput = true;
  int lampsOn = 0;
  int lampsListed = 0;
  bool nightLook = false;
  options.beforeEnd = [&] {
    for (const auto& lamp : GameLogic::LightObject::GetMeshRenderers()) {
      ++lampsListed;
      lampsOn += lamp && lamp->enabled() ? 1 : 0;
    }
    auto* dayNight = Engine::FindObjectOfType<DayNightManager>();
    Engine::Animator* look = dayNight ? dayNight->animator.Get() : nullptr;
    nightLook = look && dayNight->type == DayNightManager::Type::Night &&
                look->CurrentStateName() == "Night" && look->LastWrite("Clock") &&
                look->LastWrite("Clock")->intValue == 2;
  };
  ASSERT_EQ(Runner::Run(options), 0);

  EXPECT_EQ(Lines("[ambient] night at 20:00"),
            (std::vector<std::string>{"[ambient] night at 20:00, 3 of 3 lamps on"}));
  EXPECT_EQ(lampsListed, 3);
  EXPECT_EQ(lampsOn, 3);
  EXPECT_TRUE(nightLook);

  EXPECT_EQ(Lines("[ambient] Truck"),
            (std::vector<std::string>{"[ambient] Truck1 passes the entrance (1 so far)",
                                      "[ambient] Truck2 passes the entrance (2 so far)",
                                      "[ambient] Truck3 passes the entrance (3 so far)"}));
  // Closed at the start, opened by the first truck, closed once the last has been gone 3 s.
  std::vector<std::string> barrier = Lines("[ambient] barrier");
  ASSERT_EQ(barrier.size(), 3u);
  EXPECT_EQ(barrier[0], "[ambient] barrier closed at 0.0 s");
  EXPECT_EQ(barrier[1].rfind("[ambient] barrier open at ", 0), 0u);
  EXPECT_EQ(barrier[2].rfind("[ambient] barrier close at ", 0), 0u);
  double opened = std::stod(barrier[1].substr(std::string("[ambient] barrier open at ").size()));
  double closed = std::stod(barrier[2].substr(std::string("[ambient] barrier close at ").size()));
  EXPECT_GT(closed - opened, 3.0);

  // The camera's own listener gave way; the point lies where the camera's view meets the ground.
  EXPECT_EQ(Lines("[ambient] listener"),
            (std::vector<std::string>{"[ambient] listener at (-10.0, 0.0, 5.4), camera's own removed",
                                      "[ambient] listener at (-10.0, 0.0, 5.4), camera's own removed"}));
  EXPECT_EQ(tw.log().Count(Engine::LogType::Exception), 0u);
  for (const std::string& line : tw.log().Texts(Engine::LogType::Error)) {
    EXPECT_EQ(line.find("GasTempAnim"), std::string::npos) << line;
    EXPECT_EQ(line.find("OnTrigger"), std::string::npos) << line;
  }
  EXPECT_TRUE(Lines("[ambient] no entrance").empty());
}

}  // namespace
