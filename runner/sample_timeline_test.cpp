// The sample game's arrival timeline through the runner: the bundle loads the timeline asset and
// logs the track behind each stream, the first of a repeated stream name kept. A timeline file
// that does not read reaches the bundle as an error naming it, and the run goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "runner/runner.h"

namespace {

namespace fs = std::filesystem;

class SampleTimelineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }

  std::vector<std::string> TimelineLines() {
    std::vector<std::string> out;
    for (const std::string& text : tw.log().Texts(Engine::LogType::Log)) {
      if (text.rfind("[timeline] ", 0) == 0) out.push_back(text);
    }
    return out;
  }

  Engine::TestWorld tw;
};

TEST_F(SampleTimelineTest, TheBundleLogsTheTrackOfEachStream) {
  Runner::RunOptions options;
  options.gameFolder = Engine::TestWorld::SourceDir() / "game";
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 2;
  options.seed = 1;
  ASSERT_EQ(Runner::Run(options), 0);
  EXPECT_EQ(TimelineLines(), (std::vector<std::string>{
                                 "[timeline] Arrival: 4 outputs, streams Truck, Barrier, Horn",
                                 "[timeline] Truck <- Truck Track (Animator)",
                                 "[timeline] Barrier <- Barrier Track (Animator)",
                                 "[timeline] Horn <- Horn Track (AudioSource)",
                             }));
}

TEST_F(SampleTimelineTest, ADamagedTimelineFileIsAnErrorNamingIt) {
  const fs::path game = tw.dataFolder() / "game";
  fs::copy(Engine::TestWorld::SourceDir() / "game", game, fs::copy_options::recursive);
  std::ofstream(game / "Resources" / "Timeline" / "Arrival.playable", std::ios::trunc)
      << R"({"outputs": [{"sourceObject": "Truck Track"}]})";
  Runner::RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 2;
  options.seed = 1;
  ASSERT_EQ(Runner::Run(options), 0);
  const std::vector<std::string> lines = TimelineLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("[timeline] the arrival timeline does not read: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Timeline/Arrival"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("streamName"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "[timeline] no arrival timeline");
  // The rest of the bundle still runs.
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "bundle evaluated"));
}

}  // namespace
