/*
 * Runs the content commands through RunnerMain on a small game folder and checks the files they
 * leave, also after a failed run. Two further tests play a game to tie the wall clock to its
 * frames, and compare the sample's enciphered tables with their JSON. Application settings are
 * shared by the whole process, so the fixture resets them when it is destroyed and the sample test
 * does so at its end.
 */
#include "runner/content_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persistence/save_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "runner/runner.h"

namespace Runner {
namespace {

namespace fs = std::filesystem;

class ContentCommands : public ::testing::Test {
 protected:
  ContentCommands() {
    game = tw.dataFolder() / "game";
    fs::create_directories(game);
    // The encipher test passes this same key to RijndaelDecrypt, so the two have to change
    // together.
    std::ofstream(game / "app.json") << R"({"identifier": "com.example.content", "scenes": [],
        "keys": {"M_KEY": "0123456789abcdef0123456789abcdef"}})";
  }
  ~ContentCommands() override { Engine::Application::Reset(); }
  Engine::TestWorld tw;
  fs::path game;
  std::ostringstream out, err;
};

TEST_F(ContentCommands, EncipherWritesTheSaveFormatUnderTheGamesKey) {
  std::ofstream(tw.dataFolder() / "en.json") << R"({"type":"EN","dataKeys":["Hi"],"dataValues":["Hello"]})";
  // The fixture creates only the game folder, so success also shows that the command makes the
  // folders in between.
  const fs::path cipher = game / "Resources/Localization/EN.txt";
  ASSERT_EQ(RunnerMain({"encipher", game.string(), (tw.dataFolder() / "en.json").string(), cipher.string()},
                       out, err),
            0)
      << err.str();
  // The key is written out because the command has already reset the application settings by the
  // time it returns.
  EXPECT_EQ(Template::SaveHelper::RijndaelDecrypt(Engine::TestWorld::ReadAll(cipher),
                                                  "0123456789abcdef0123456789abcdef"),
            R"({"type":"EN","dataKeys":["Hi"],"dataValues":["Hello"]})");
  EXPECT_EQ(
      RunnerMain({"encipher", game.string(), (tw.dataFolder() / "missing.json").string(), cipher.string()},
                 out, err),
      1);
  EXPECT_EQ(RunnerMain({"encipher", game.string()}, out, err), 2);
  // Replaces app.json with one that has no keys, so the same words that worked above must now
  // fail.
  std::ofstream(game / "app.json") << R"({"identifier": "com.example.content", "scenes": []})";
  EXPECT_EQ(RunnerMain({"encipher", game.string(), (tw.dataFolder() / "en.json").string(), cipher.string()},
                       out, err),
            1)
      << "no M_KEY setting";
}

TEST_F(ContentCommands, Csv2JsonNamesTheOutputAfterTheSheet) {
  const fs::path sheet = tw.dataFolder() / "Vehicles.csv";
  // The second row gives the column types after two slashes. The seats column is an int, which is
  // why 2 comes out as a JSON number and Van as a string.
  std::ofstream(sheet) << "name,seats\n//string,int\nVan,2\n";
  ASSERT_EQ(RunnerMain({"csv2json", game.string(), sheet.string()}, out, err), 0) << err.str();
  EXPECT_EQ(Engine::TestWorld::ReadAll(game / "_GameAssets/Resources/JsonData/Vehicles.json"),
            R"([{"name":"Van","seats":2}])");
  // A value that does not fit its column's type must fail the run, be named in the error and leave
  // the JSON of the earlier run in place.
  std::ofstream(sheet) << "name,seats\n//string,int\nVan,two\n";
  EXPECT_EQ(RunnerMain({"csv2json", game.string(), sheet.string()}, out, err), 1);
  EXPECT_NE(err.str().find("two"), std::string::npos);
  EXPECT_EQ(Engine::TestWorld::ReadAll(game / "_GameAssets/Resources/JsonData/Vehicles.json"),
            R"([{"name":"Van","seats":2}])");
  EXPECT_EQ(RunnerMain({"csv2json", game.string()}, out, err), 2);
}

// Wall-clock rules follow the simulated frames: a minute of frames is a minute of session.
TEST_F(ContentCommands, TheRunsWallClockMovesWithItsFrames) {
  fs::create_directories(game / "Scenes");
  std::ofstream(game / "app.json")
      << R"({"identifier": "com.example.content", "scenes": ["Scenes/Main.json"]})";
  std::ofstream(game / "Scenes/Main.json")
      << R"({"objects": [{"name": "Users", "components": [{"type": "Template.UserCategoryManager"}]}]})";
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  // One frame is then one second, so 65 frames pass the check at 60 s and end before another is
  // due. The stored value is therefore near 60, not 65.
  options.fps = 1.0;
  options.frames = 65;  // session checks at 0, 30 and 60 s
  ASSERT_EQ(Runner::Run(options), 0);
  EXPECT_NEAR(Engine::PlayerPrefs::GetFloat("SesionSustain"), 60.0f, 2.0f);
  Engine::PlayerPrefs::DeleteAll();
}

// The sample's tables under Resources/ are its committed JSON, enciphered under its key.
TEST(SampleContent, TheLocalisationTablesAreTheEncipheredJson) {
  // Without the variable, the test has to be started from the source folder.
  const char* dir = std::getenv("ROADNEST_SOURCE_DIR");
  const fs::path sample = (dir ? fs::path(dir) : fs::current_path()) / "game";
  // M_KEY() in the loop reads the setting loaded here, so Reset has to wait until both tables are
  // compared.
  Engine::Application::LoadGameFolder(sample);
  for (const char* code : {"EN", "CN"}) {
    EXPECT_EQ(
        Template::SaveHelper::RijndaelDecrypt(
            Engine::TestWorld::ReadAll(sample / "Resources/Localization" / (std::string(code) + ".txt")),
            Template::SaveHelper::M_KEY()),
        Engine::TestWorld::ReadAll(sample / "Localization" / (std::string(code) + ".json")))
        << code << ": run roadnest encipher game game/Localization/" << code
        << ".json game/Resources/Localization/" << code << ".txt";
  }
  Engine::Application::Reset();
}

}  // namespace
}  // namespace Runner
