// Runs the sample game headless with its camera and guide input scripts and checks the tutorial
// as the player would see it: the dialog over Truck1 (a click completes the typing, the next one
// goes on), the hand on the guide's Start button, a click outside the windows caught by the mask,
// the click on the hand's click area ending the guide, and a tap on the truck afterwards reaching
// the game again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "runner/runner.h"

namespace {

namespace fs = std::filesystem;

class WorldGuideTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  // Up to 36 s, past the guide's window (20 to 35 s).
  // No inputs: none plays.
  void RunGuide(std::vector<fs::path> inputs) {
    Runner::RunOptions options;
    options.gameFolder = Engine::TestWorld::SourceDir() / "game";
    options.dataDir = tw.dataFolder() / "data";
    options.frames = 36 * 60;
    options.seed = 1;
    options.noInput = inputs.empty();
    options.inputFiles = std::move(inputs);
    EXPECT_EQ(Runner::Run(options), 0);
    lines = tw.log().Lines();
  }
  // The index of the first line at or after from that contains text; lines.size() when none.
  size_t Find(const std::string& text, size_t from = 0) const {
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].text.find(text) != std::string::npos) return i;
    }
    return lines.size();
  }
  int Count(const std::string& text, size_t from, size_t to) const {
    int n = 0;
    for (size_t i = from; i < to && i < lines.size(); ++i) n += lines[i].text.find(text) != std::string::npos;
    return n;
  }

  Engine::TestWorld tw;
  std::vector<Engine::LogLine> lines;
};

TEST_F(WorldGuideTest, DialogThenHandThenTheGameAgain) {
  fs::path input = Engine::TestWorld::SourceDir() / "game" / "Input";
  RunGuide({input / "camera.json", input / "guide.json"});

  size_t window = Find("Highlight rect: ");
  size_t dialog = Find("[guide] dialog over Truck1");
  size_t done = Find("[guide] dialog done");
  size_t start = Find("[guide] start clicked");
  size_t finished = Find("[guide] finished: taps and drags reach the game again");
  ASSERT_LT(finished, lines.size());
  EXPECT_LT(window, dialog) << "the window around the truck's body is cut first";
  EXPECT_LT(dialog, done);
  EXPECT_LT(done, start);
  EXPECT_LT(start, finished);
  EXPECT_EQ(Count("[guide] dialog done", 0, lines.size()), 1)
      << "the click completing the typing goes no further";
  EXPECT_EQ(Count("[guide] start clicked", 0, lines.size()), 1);
  EXPECT_EQ(Count("[guide] not finished", 0, lines.size()), 0);

  // The click on the truck while the hand shows is caught by the mask: no world tap, no click.
  for (const char* reached : {"[taps]", "Hit ------", "[guide]"}) {
    EXPECT_EQ(Count(reached, done + 1, start), 0) << reached;
  }
  // The same tap after the guide reaches the truck.
  EXPECT_EQ(Count("[taps] Truck1 tapped", finished, lines.size()), 1);
  EXPECT_EQ(Count("Hit ------ $Truck1", finished, lines.size()), 1);

  for (const Engine::LogLine& line : lines) {
    if (line.type == Engine::LogType::Exception) ADD_FAILURE() << "exception: " << line.text;
    if (line.type != Engine::LogType::Error) continue;
    for (const char* source : {"guide.json", "Guide", "no screen point", "GuideHint", "Dialog"}) {
      EXPECT_EQ(line.text.find(source), std::string::npos) << "unexpected error line: " << line.text;
    }
  }
}

// Without the guide's clicks the guide gives up with its window, so later steps are not held
// behind the overlay.
TEST_F(WorldGuideTest, AnUnfinishedGuideEndsWithItsWindow) {
  RunGuide({});
  EXPECT_LT(Find("[guide] dialog over Truck1"), Find("[guide] not finished in its window"));
  EXPECT_LT(Find("[guide] not finished in its window"), Find("[guide] finished: "));
  EXPECT_EQ(Count("[guide] dialog done", 0, lines.size()), 0);
}

}  // namespace
