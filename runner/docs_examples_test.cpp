// Every example of the docs holds: each tree asset of docs/behaviour-trees.md loads with the
// runner's tasks, its log example is what a broken copy of that asset logs, the project file,
// the catalog and the scene object load through their own loaders, and the JSON of the other
// documents parses. The TypeScript examples compile in dts_command_test; the input scripts,
// animator controllers and interface templates load in their libraries' tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/addressable_catalog.h"
#include "platform/bt/tree_asset.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json_text.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/render/render_records.h"
#include "runner/runner.h"

namespace {

// The fenced blocks of a document that open with "```" + language.
std::vector<std::string> Blocks(const std::string& doc, const std::string& language) {
  const std::string text = Engine::TestWorld::ReadAll(Engine::TestWorld::SourceDir() / "docs" / doc);
  std::vector<std::string> out;
  const std::string open = "```" + language + "\n";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    size_t end = text.find("```", at);
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at));
    at = end + 3;
  }
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class DocsExamplesTest : public ::testing::Test {
 protected:
  DocsExamplesTest() { Runner::RegisterAllComponents(Engine::ComponentRegistry::Instance()); }
  Engine::TestWorld tw;
};

TEST_F(DocsExamplesTest, BehaviourTreeExamplesLoadAndBreakAsTheLogExampleSays) {
  const std::vector<std::string> trees = Blocks("behaviour-trees.md", "json");
  ASSERT_FALSE(trees.empty());
  for (const std::string& tree : trees) {
    try {
      auto asset = Engine::TreeAsset::FromText(tree, "BTData/TruckArrive");
      EXPECT_EQ(asset->name(), "TruckArrive");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << tree;
    }
  }

  // The log example: the first tree with an old field name and an unknown task.
  std::string broken = Replaced(trees[0], "\"EPathFindingType\"", "\"MoveType\"");
  broken = Replaced(broken, "\"GameLogic.CircleAction\"", "\"GameLogic.WaitAction\"");
  const std::filesystem::path game = tw.dataFolder() / "game";
  std::filesystem::create_directories(game / "Resources/BTData");
  std::ofstream(game / "Resources/BTData/TruckArrive.json") << broken;
  Engine::Resources::SetRoot(game);
  EXPECT_TRUE(Engine::TreeAsset::LoadAll("BTData").empty());
  std::vector<std::string> logged = tw.log().Texts(Engine::LogType::Error);
  std::vector<std::string> expected;
  for (const std::string& block : Blocks("behaviour-trees.md", "")) {
    if (block.rfind("Tree asset skipped", 0) != 0) continue;
    std::istringstream lines(block);
    for (std::string line; std::getline(lines, line);) expected.push_back(line);
  }
  EXPECT_EQ(logged, expected);
}

TEST_F(DocsExamplesTest, JsonOfTheOtherDocumentsParsesAndTheProjectFileIsTheCommittedOne) {
  for (const char* doc : {"app-json.md", "assets.md", "scene-format.md", "animator-controllers.md"}) {
    for (const std::string& block : Blocks(doc, "json")) {
      // Outlines with <placeholders> show a shape, not an example.
      if (block.find(" <") != std::string::npos) continue;
      EXPECT_NO_THROW(Engine::ParseJson(block)) << doc << "\n" << block;
    }
  }
  const std::vector<std::string> config = Blocks("typescript.md", "json");
  ASSERT_EQ(config.size(), 1u);
  EXPECT_EQ(Engine::ParseJson(config[0]),
            Engine::ParseJson(Engine::TestWorld::ReadAll(Engine::TestWorld::SourceDir() / "game" /
                                                         "tsconfig.example.json")));
}

TEST_F(DocsExamplesTest, ProjectFileAndCatalogExamplesLoadThroughTheirLoaders) {
  const std::vector<std::string> app = Blocks("app-json.md", "json");
  ASSERT_FALSE(app.empty());
  for (const std::string& block : app) {
    try {
      const Engine::ApplicationFacts facts = Engine::Application::ParseFacts(block, tw.dataFolder() / "game");
      const nlohmann::json written = Engine::ParseJson(block);
      if (written.contains("identifier")) {
        EXPECT_EQ(facts.identifier, written["identifier"]) << block;
      }
      const nlohmann::json settings = written.value("settings", nlohmann::json::object());
      for (const auto& [name, value] : settings.items()) EXPECT_EQ(facts.settings.at(name), value) << name;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << block;
    }
  }
  const std::vector<std::string> catalogs = Blocks("assets.md", "json");
  ASSERT_FALSE(catalogs.empty());
  for (const std::string& block : catalogs) {
    try {
      Engine::AddressableCatalog::Parse(block, tw.dataFolder() / "game");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << block;
    }
  }
  EXPECT_TRUE(tw.log().Texts(Engine::LogType::Error).empty());
}

// The object outline with its placeholders filled by the component example loads as a scene.
TEST_F(DocsExamplesTest, SceneObjectAndComponentExamplesLoadAsAScene) {
  const std::vector<std::string> blocks = Blocks("scene-format.md", "json");
  std::string object;
  std::string component;
  // The first of each: the object outline and the component example (later blocks are whole scenes).
  for (const std::string& block : blocks) {
    if (object.empty() && block.find("\"transform\"") != std::string::npos) object = block;
    if (component.empty() && block.find("\"type\"") != std::string::npos &&
        block.find("\"fields\"") != std::string::npos)
      component = block;
  }
  ASSERT_FALSE(object.empty());
  ASSERT_FALSE(component.empty());
  object = Replaced(object, "[ <component>, ... ]", "[" + component + "]");
  object = Replaced(object, "[ <object>, ... ]", "[]");
  Engine::SceneManager::LoadSceneFromJson(Engine::ParseJson("{\"objects\": [" + object + "]}"), "DocScene");
  Engine::GameObject* road = Engine::GameObject::Find("Road");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(Engine::LayerMask::LayerToName(road->layer()), "UI");
  EXPECT_EQ(road->components().size(), 2u) << "the transform and the component of the example";
  EXPECT_TRUE(tw.log().Texts(Engine::LogType::Error).empty());
}

TEST_F(DocsExamplesTest, MaterialExamplesLoadAsMaterials) {
  const std::filesystem::path game = tw.dataFolder() / "game";
  std::filesystem::create_directories(game / "Resources/Docs");
  int n = 0;
  for (const std::string& block : Blocks("scene-format.md", "json")) {
    if (block.find("\"shader\"") == std::string::npos) continue;
    const std::string name = "Example" + std::to_string(n++);
    std::ofstream(game / "Resources/Docs" / (name + ".mat")) << block;
    Engine::Resources::SetRoot(game);
    EXPECT_NE(Engine::Resources::Load<Engine::Material>("Docs/" + name), nullptr) << block;
  }
  EXPECT_GE(n, 1);
  Engine::Resources::Reset();
}

}  // namespace
