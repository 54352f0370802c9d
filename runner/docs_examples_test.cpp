// Every example of the docs holds: each tree asset of docs/behaviour-trees.md loads with the
// runner's tasks, its log example is what a broken copy of that asset logs, and the JSON of
// the other documents parses. The TypeScript examples compile in dts_command_test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bt/tree_asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "runner/runner.h"

namespace {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("ROADNEST_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fenced blocks of a document that open with "```" + language.
std::vector<std::string> Blocks(const std::string& doc, const std::string& language) {
  const std::string text = ReadWhole(SourceDir() / "docs" / doc);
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
            Engine::ParseJson(ReadWhole(SourceDir() / "game" / "tsconfig.example.json")));
}

}  // namespace
