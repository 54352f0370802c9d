// `roadnest author`: the sample's authored path reproduces byte for byte, properties are set
// through their setters, and every refusal leaves the scene file as it was.
#include "runner/author_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json_text.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/waypoints/bezier_path.h"
#include "runner/runner.h"

namespace Runner {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  return Engine::TestWorld::SourceDir();
}

// One object per tool. The fields are stored under underscored scene names, while the set command
// takes the property names without the underscore. Path has a PathHelper that is not ready to lay
// out its path, so it serves as the case where Create refuses.
constexpr const char* kTools = R"({"objects": [
  {"name": "Lots", "components": [{"type": "UnlockAddTool", "fields": {"_间距": 1, "_个数": 0}}],
   "children": [{"name": "Lot", "transform": {"position": [0, 0, 4]}}]},
  {"name": "Shop", "components": [{"type": "UpgradeTemplateLevel"}], "children": [{"name": "Points"}]},
  {"name": "Path", "components": [{"type": "PathHelper"}, {"type": "Engine.BezierPath"}],
   "children": [{"name": "S", "children": [{"name": "Left"}, {"name": "Right"}]}]}
]})";

// Gives each test a game folder in the test world's data folder. The sample's app.json is copied
// in because the command looks for that file above the scene. Runs go through RunnerMain, so the
// handling of the word "author" is tested as well.
class AuthorCommand : public ::testing::Test {
 protected:
  AuthorCommand() {
    game = tw.dataFolder() / "game";
    fs::create_directories(game / "Scenes");
    fs::copy_file(SourceDir() / "game" / "app.json", game / "app.json");
  }

  // Binary mode keeps the bytes on disk equal to the text, which the byte-for-byte comparisons
  // rely on.
  fs::path Scene(const std::string& name, const std::string& text) {
    fs::path file = game / "Scenes" / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Empties both streams first, so the checks after a call see the output of that run alone.
  int Author(const std::vector<std::string>& words) {
    std::vector<std::string> args{"author"};
    args.insert(args.end(), words.begin(), words.end());
    out.str("");
    err.str("");
    return RunnerMain(args, out, err);
  }

  Engine::TestWorld tw;
  fs::path game;
  std::ostringstream out, err;
};

// Create runs over a path that is already laid out, so an equal file shows two things at once: the
// tool arrives at the committed layout again, and saving does not change the formatting.
TEST_F(AuthorCommand, RerunningTheSamplePathGivesTheSameFile) {
  const fs::path sample = SourceDir() / "game" / "Scenes" / "Entrance.json";
  const std::string original = Engine::TestWorld::ReadAll(sample);
  // An empty read would make the comparison below prove nothing.
  ASSERT_FALSE(original.empty());
  fs::path copy = Scene("Entrance.json", original);
  ASSERT_EQ(Author({copy.string(), "EntrancePath", "create-path"}), 0) << err.str();
  EXPECT_EQ(Engine::TestWorld::ReadAll(copy), original);
  EXPECT_NE(out.str().find("wrote"), std::string::npos);
}

TEST_F(AuthorCommand, TheSamplePathLoadsInARunAndRunsAlongItsWaypoints) {
  // Called directly because this test does not go through the author command, which otherwise
  // fills the registry before a scene is loaded.
  RegisterAllComponents(Engine::ComponentRegistry::Instance());
  Engine::SceneManager::LoadSceneFromJson(
      Engine::ParseJson(Engine::TestWorld::ReadAll(SourceDir() / "game" / "Scenes" / "Entrance.json")),
      "Entrance");
  tw.Step(2);
  // Steps come first so that problems in the components' first frames are caught too, not just
  // those of loading.
  EXPECT_TRUE(tw.log().Texts(Engine::LogType::Error).empty());
  EXPECT_TRUE(tw.log().Texts(Engine::LogType::Warning).empty());
  Engine::GameObject* path = Engine::GameObject::Find("EntrancePath");
  ASSERT_NE(path, nullptr);
  auto* bezier = path->GetComponent<Engine::BezierPath>();
  ASSERT_NE(bezier, nullptr);
  ASSERT_EQ(bezier->waypoints.size(), 6u);
  EXPECT_TRUE(bezier->useSegmentDensities);
  std::vector<Engine::Vector3> points = bezier->GetPathPoints();
  ASSERT_FALSE(points.empty());
  EXPECT_FLOAT_EQ(points.front().x, -120.0f);
  EXPECT_FLOAT_EQ(points.back().z, 20.0f);
}

// Takes its scene straight from the documentation, so the example there has to stay one that the
// tool accepts.
TEST_F(AuthorCommand, TheDocumentedPathToolIsLaidOut) {
  const std::string doc = Engine::TestWorld::ReadAll(SourceDir() / "docs" / "scene-format.md");
  size_t at = doc.find("```json\n{\n  \"objects\": [\n    {\n      \"name\": \"Path\"");
  ASSERT_NE(at, std::string::npos);
  // Skips the eight characters of the opening fence (three backticks, the word json and the line
  // break), so the text starts at the brace. It ends before the next fence.
  at += 8;
  fs::path file = Scene("Path.json", doc.substr(at, doc.find("```", at) - at));
  ASSERT_EQ(Author({file.string(), "Path", "create-path"}), 0) << err.str();
  const std::string once = Engine::TestWorld::ReadAll(file);
  EXPECT_NE(once.find("\"name\": \"Waypoint 4\""), std::string::npos) << once;
  // A second Create over its own output must not add waypoints or move anything.
  ASSERT_EQ(Author({file.string(), "Path", "create-path"}), 0) << err.str();
  EXPECT_EQ(Engine::TestWorld::ReadAll(file), once);
}

// Each call loads the file that the call before it wrote, so the effects add up: the count set
// first is still in place when the spacing changes, and the position checked below needs both.
TEST_F(AuthorCommand, SetRunsThePropertysSetterAndWritesTheScene) {
  fs::path file = Scene("Tools.json", kTools);
  ASSERT_EQ(Author({file.string(), "Lots", "set", "个数=3"}), 0) << err.str();
  // Names the component, while the other calls leave it to the search through the object's
  // components.
  ASSERT_EQ(Author({file.string(), "Lots", "set", "UnlockAddTool.间距=2.5"}), 0) << err.str();
  EXPECT_NE(out.str().find("UnlockAddTool.间距 = 2.5"), std::string::npos) << out.str();
  ASSERT_EQ(Author({file.string(), "Shop", "set", "Level=1"}), 0) << err.str();
  ASSERT_EQ(Author({file.string(), "Shop", "set", "childUpgradeUnlockPoint=true"}), 0) << err.str();
  const std::string text = Engine::TestWorld::ReadAll(file);
  EXPECT_NE(text.find("\"name\": \"3\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"position\": [0, 0, -1]"), std::string::npos) << text;  // 4 - 2.5 × 2
  // The value set through the property has to arrive in the underscored field that the scene file
  // stores.
  EXPECT_NE(text.find("\"_个数\": 3"), std::string::npos);
  // Neither this name nor the one below occurs in kTools; the objects were made by setters while
  // the command ran.
  EXPECT_NE(text.find("\"name\": \"childUnlock\""), std::string::npos);
  EXPECT_NE(text.find("\"name\": \"1\""), std::string::npos);
  // A second run over the written file changes nothing it was not asked to.
  const std::string before = Engine::TestWorld::ReadAll(file);
  ASSERT_EQ(Author({file.string(), "Lots", "set", "间距=2.5"}), 0) << err.str();
  EXPECT_EQ(Engine::TestWorld::ReadAll(file), before);
}

TEST_F(AuthorCommand, RefusalsLeaveTheFileUntouched) {
  // The words follow the scene file on the command line. The code is 1 for a refused edit and 2
  // for misuse, and the name only labels a failed check.
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int code;
  };
  // The number cases stop at different checks: three and 3x are not read to their end, nan and inf
  // are read but are not finite, and 1e300 fits a double but not a float. The case without an
  // equals sign fails before any property is looked up.
  const Case cases[] = {
      {"unknown object", {"Nobody", "set", "个数=3"}, 1},
      {"unknown component", {"Lots", "set", "PathHelper.个数=3"}, 1},
      {"unknown property", {"Lots", "set", "width=3"}, 1},
      {"a scene field is no property", {"Lots", "set", "_个数=3"}, 1},
      {"not a number", {"Lots", "set", "个数=three"}, 1},
      {"trailing text", {"Lots", "set", "个数=3x"}, 1},
      {"not finite", {"Lots", "set", "个数=nan"}, 1},
      {"infinite", {"Lots", "set", "间距=inf"}, 1},
      {"past single precision", {"Lots", "set", "间距=1e300"}, 1},
      {"not a bool", {"Shop", "set", "unlockPersonPoint=1"}, 1},
      {"no value", {"Lots", "set", "个数"}, 1},
      {"no path tool", {"Lots", "create-path"}, 1},
      {"Create refuses", {"Path", "create-path"}, 1},
      {"unknown verb", {"Lots", "grow"}, 2},
      {"missing words", {"Lots"}, 2},
  };
  // One file serves all cases, since each must leave it as written. A case that did write would
  // also disturb the ones after it.
  fs::path file = Scene("Tools.json", kTools);
  for (const auto& c : cases) {
    std::vector<std::string> words{file.string()};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Author(words), c.code) << c.name;
    EXPECT_EQ(Engine::TestWorld::ReadAll(file), kTools) << c.name;
    // A refusal has to give a reason, or the usage text, on the error stream.
    EXPECT_FALSE(err.str().empty()) << c.name;
  }
}

// The scenes hold, in order, an unknown component type, an unknown field on a known type and an
// unknown key on an object. The same edit is asked for each time, and the check of the message
// shows that the load caused the refusal.
TEST_F(AuthorCommand, ASceneThatWouldLoseSomethingIsNotWritten) {
  const std::string unclean[] = {
      R"({"objects": [{"name": "Lots", "components": [{"type": "UnlockAddTool"}, {"type": "Nowhere.Thing"}],
          "children": [{"name": "Lot"}]}]})",
      R"({"objects": [{"name": "Lots", "components": [{"type": "UnlockAddTool", "fields": {"spacing": 2}}],
          "children": [{"name": "Lot"}]}]})",
      R"({"objects": [{"name": "Lots", "note": "keep me", "components": [{"type": "UnlockAddTool"}]}]})",
  };
  for (const auto& text : unclean) {
    fs::path file = Scene("Unclean.json", text);
    EXPECT_EQ(Author({file.string(), "Lots", "set", "个数=2"}), 1) << text;
    EXPECT_EQ(Engine::TestWorld::ReadAll(file), text);
    EXPECT_NE(err.str().find("did not load cleanly"), std::string::npos) << err.str();
  }
  // A missing file and one that breaks off in the middle of its JSON give code 1 as well, and the
  // broken one keeps its bytes.
  EXPECT_EQ(Author({(game / "Scenes" / "Missing.json").string(), "Lots", "set", "个数=2"}), 1);
  fs::path broken = Scene("Broken.json", "{\"objects\": [");
  EXPECT_EQ(Author({broken.string(), "Lots", "set", "个数=2"}), 1);
  EXPECT_EQ(Engine::TestWorld::ReadAll(broken), "{\"objects\": [");
}

}  // namespace
}  // namespace Runner
