// Runs the sample game headless with its panels input script (the toggle clicked, the repeat
// button held for 1 s, the close button clicked) and checks what the player would see: the
// toggle's change reaching the script, the repeated clicks, the glide of the list and the panel
// hidden. Broken panel assets give clear error lines and a run that goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "presentation/audio_3d_source.h"
#include "runner/runner.h"

namespace {

namespace fs = std::filesystem;

class WorldPanelsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Orvo::Audio3DSource::StopAudio = false;
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  // Up to 50 s, past the panels' window; only the panels' input script plays.
  void RunPanels(const fs::path& game) {
    Runner::RunOptions options;
    options.gameFolder = game;
    options.dataDir = tw.dataFolder() / "data";
    options.frames = 50 * 60;
    options.seed = 1;
    options.inputFiles = {game / "Input" / "panels.json"};
    EXPECT_EQ(Runner::Run(options), 0);
  }
  // A copy of the sample game with one file replaced (or removed when text is empty).
  fs::path GameWith(const std::string& file, const std::string& text) {
    fs::path game = tw.dataFolder() / "game";
    fs::copy(Engine::TestWorld::SourceDir() / "game", game, fs::copy_options::recursive);
    if (text.empty()) {
      fs::remove(game / file);
    } else {
      std::ofstream(game / file, std::ios::trunc) << text;
    }
    return game;
  }
  std::vector<std::string> Lines(const std::string& text, Engine::LogType type = Engine::LogType::Log) {
    std::vector<std::string> lines;
    for (const std::string& line : tw.log().Texts(type)) {
      if (line.find(text) != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
  // The y values of the glide lines, "list: Row3 glides, y -185.6".
  std::vector<float> GlideYs() {
    std::vector<float> ys;
    for (const std::string& line : Lines("[panels] list: Row3 glides, y ")) {
      ys.push_back(std::stof(line.substr(line.rfind(' ') + 1)));
    }
    return ys;
  }
  Engine::TestWorld tw;
};

TEST_F(WorldPanelsTest, InputTogglesRepeatsAndClosesThePanelWhileTheListGlides) {
  RunPanels(Engine::TestWorld::SourceDir() / "game");

  EXPECT_EQ(Lines("[panels] settings panel opened").size(), 1u);
  EXPECT_EQ(Lines("[panel] SettingsPanel shown").size(), 1u);
  // 1080 x 1920 is below the adapter's 1.8 ratio: no bands.
  EXPECT_EQ(Lines("safe area 1080 x 1920 (not adapted)").size(), 1u);
  // The camera sits at its default size 48: between the curve's flat keys 100 % at 20 and 40 %
  // at 60 the curve eases, 100 - 60 * (3 * 0.7^2 - 2 * 0.7^3) = 53.0.
  EXPECT_EQ(Lines("[panels] sound volume at camera size 48.0: 53.0 %").size(), 1u);

  // One click on the toggle: one change, after its ten-frame travel, reaching the script.
  EXPECT_EQ(Lines("[panels] sound toggle changed to off, Audio3DSource.StopAudio = true").size(), 1u);
  EXPECT_EQ(Lines("sound toggle changed").size(), 1u);

  // Held for 1 s: repeats from a little over 0.3 s on, quicker each time; none on release.
  std::vector<std::string> clicks = Lines("[panel] SettingsPanel: repeat button click ");
  EXPECT_GE(clicks.size(), 6u);
  EXPECT_LE(clicks.size(), 10u);
  ASSERT_EQ(Lines("[panel] SettingsPanel hidden after ").size(), 1u);
  EXPECT_EQ(Lines("[panel] SettingsPanel hidden after ")[0],
            "[panel] SettingsPanel hidden after " + std::to_string(clicks.size()) + " clicks");
  EXPECT_EQ(Lines("[panels] settings panel closed at 46 s").size(), 1u);

  // The last row glides from its place (-290) into the removed row's (-170), moving in between.
  EXPECT_EQ(Lines("[panels] list: removing Row2, Row3 at y -290.0").size(), 1u);
  std::vector<float> ys = GlideYs();
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_GT(ys[0], -290.0f);
  EXPECT_LT(ys[0], ys[1]);
  EXPECT_LT(ys[1], -170.0f);
  EXPECT_FLOAT_EQ(ys[2], -170.0f);

  EXPECT_TRUE(Lines("[panels] the settings panel failed").empty());
  EXPECT_TRUE(Lines("panels.json", Engine::LogType::Error).empty());
  EXPECT_TRUE(Lines("SettingsPanel", Engine::LogType::Error).empty());
  EXPECT_EQ(tw.log().Count(Engine::LogType::Exception), 0u);
}

// A second run in the same process (the registries are filled again, the statics reset) plays
// the same panel as the first; nothing of the first run's scripts is reached. The world's frame
// count and time go on from the first run, so the lines are compared without them.
TEST_F(WorldPanelsTest, ASecondRunInTheSameProcessPlaysTheSame) {
  auto panelLines = [this] {
    std::vector<std::string> lines;
    const std::regex when(" at (frame )?[0-9]+( s)?");
    for (const std::string& line : Lines("[panel")) lines.push_back(std::regex_replace(line, when, ""));
    return lines;
  };
  RunPanels(Engine::TestWorld::SourceDir() / "game");
  std::vector<std::string> first = panelLines();
  tw.log().Clear();
  RunPanels(Engine::TestWorld::SourceDir() / "game");
  EXPECT_EQ(panelLines(), first);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(tw.log().Count(Engine::LogType::Exception), 0u);
  EXPECT_TRUE(Lines("after its script engine was disposed", Engine::LogType::Warning).empty());

  // The toggle left the sound switched off; a run without input starts with it on.
  EXPECT_TRUE(Orvo::Audio3DSource::StopAudio);
  Runner::RunOptions shortRun;
  shortRun.gameFolder = Engine::TestWorld::SourceDir() / "game";
  shortRun.dataDir = tw.dataFolder() / "data";
  shortRun.frames = 1;
  shortRun.noInput = true;
  EXPECT_EQ(Runner::Run(shortRun), 0);
  EXPECT_FALSE(Orvo::Audio3DSource::StopAudio);
}

struct BrokenAsset {
  const char* name;
  const char* file;
  const char* text;  // empty: the file is removed
  const char* error;
  bool opens;
};

class WorldPanelsBrokenTest : public WorldPanelsTest, public ::testing::WithParamInterface<BrokenAsset> {};

// Broken assets are logged by name; the run goes on. A panel without its controller shows and
// hides at once, so it still works.
TEST_P(WorldPanelsBrokenTest, BrokenAssetsAreLoggedAndTheRunGoesOn) {
  const BrokenAsset& c = GetParam();
  RunPanels(GameWith(c.file, c.text));
  EXPECT_EQ(Lines(c.error, Engine::LogType::Error).size(), 1u) << c.error;
  if (c.opens) {
    EXPECT_EQ(Lines("[panel] SettingsPanel shown").size(), 1u);
    EXPECT_EQ(Lines("sound toggle changed to off").size(), 1u);
    EXPECT_EQ(Lines("[panel] SettingsPanel hidden after ").size(), 1u);
  } else {
    EXPECT_EQ(Lines("[panels] no settings panel template").size(), 1u);
    // The input's steps name objects that are not there: logged and skipped.
    EXPECT_EQ(Lines("the step is skipped", Engine::LogType::Error).size(), 3u);
  }
  EXPECT_EQ(tw.log().Count(Engine::LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, WorldPanelsBrokenTest,
    ::testing::Values(BrokenAsset{"ControllerNotJson", "Resources/Anim/Panel.json", "{\"states\": [",
                                  "Anim/Panel is not JSON", true},
                      BrokenAsset{"ControllerWithoutStates", "Resources/Anim/Panel.json", "{\"states\": []}",
                                  "AnimatorController: no states", true},
                      BrokenAsset{"ControllerMissing", "Resources/Anim/Panel.json", "", "Anim/Panel", true},
                      BrokenAsset{"TemplateMissing", "Addressables/Prefabs/SettingsPanel.prefab", "",
                                  "Cannot load the asset SettingsPanel", false},
                      BrokenAsset{"TemplateNotJson", "Addressables/Prefabs/SettingsPanel.prefab",
                                  "{\"name\": ", "The object template SettingsPanel is not JSON", false}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.name); });

}  // namespace
