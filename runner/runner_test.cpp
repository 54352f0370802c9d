#include "runner/runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"

namespace Runner {
namespace {

TEST(RunnerArguments, ParsesOptionsAndRejectsBadWords) {
  RunOptions o = ParseRunArguments({"game", "--frames", "10", "--fps", "30", "--data", "/tmp/d", "--seed",
                                    "7", "--time-scale", "2", "--http-settle", "0.5"});
  EXPECT_EQ(o.gameFolder, "game");
  EXPECT_EQ(o.FrameCount(), 10);
  EXPECT_EQ(o.fps, 30.0);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.seed, 7);
  EXPECT_EQ(o.timeScale, 2.0f);
  EXPECT_EQ(o.httpSettle, 0.5);
  EXPECT_EQ(ParseRunArguments({"game"}).httpSettle, 0.0);
  EXPECT_EQ(ParseRunArguments({"game"}).FrameCount(), 180 * 60) << "three simulated minutes by default";
  const std::vector<std::vector<std::string>> bad = {{},
                                                     {"game", "--frames"},
                                                     {"game", "--frames", "x"},
                                                     {"game", "--fps", "0"},
                                                     {"game", "--time-scale", "-1"},
                                                     {"game", "--http-settle", "-1"},
                                                     {"game", "--what"},
                                                     {"game", "other"}};
  for (const auto& args : bad) EXPECT_THROW(ParseRunArguments(args), Engine::ArgumentError) << args.size();
  std::ostringstream out, err;
  EXPECT_EQ(RunnerMain({"fly"}, out, err), 2);
  EXPECT_NE(err.str().find("usage"), std::string::npos);
}

class RunnerRun : public ::testing::Test {
 protected:
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  void WriteGame(const std::string& scene) {
    game = tw.dataFolder() / "game";
    std::filesystem::create_directories(game / "Scenes");
    std::ofstream(game / "app.json")
        << R"({"identifier": "com.example.runner", "scenes": ["Scenes/Main.json"]})";
    std::ofstream(game / "Scenes/Main.json") << scene;
  }
  Engine::TestWorld tw;
  std::filesystem::path game;
};

TEST_F(RunnerRun, RunsTheSceneAndEndsWithTheQuitCode) {
  WriteGame(R"({"objects": [{"name": "G", "components": [{"type": "Runner.SceneGreeter",
      "fields": {"message": "hello from the scene", "quitAfterSeconds": 0.5, "quitCode": 3}}]}]})");
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 600;
  EXPECT_EQ(Runner::Run(options), 3);
  EXPECT_EQ(tw.log().Count(Engine::LogType::Log), 1u);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "hello from the scene"));
  int frames = Engine::Time::frameCount();
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32) << "stops right after the frame that asked to quit";
}

TEST_F(RunnerRun, MissingGameFolderIsAnError) {
  RunOptions options;
  options.gameFolder = tw.dataFolder() / "nothing";
  options.dataDir = tw.dataFolder() / "data";
  EXPECT_EQ(Runner::Run(options), 1);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "Cannot boot"));
}

}  // namespace
}  // namespace Runner
