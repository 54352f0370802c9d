/*
 * Covers timeline assets in two ways: FromJson on values parsed in the test, and the whole path
 * through Resources with real files in a temporary world's data folder. Both check that good input
 * keeps its content and that bad input raises a FormatError naming the asset.
 */
#include "platform/engine/playable_asset.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

TEST(PlayableAssetTest, OutputsKeepTheirOrderAndRepeats) {
  auto asset = PlayableAsset::FromJson("Timeline/Arrival", nlohmann::json::parse(R"({"outputs": [
      {"streamName": "Truck", "sourceObject": "Truck Track", "outputTargetType": "Animator"},
      {"streamName": "Horn", "sourceObject": "Horn Track"},
      {"streamName": "Truck", "sourceObject": "Second Truck Track", "outputTargetType": null}]})"));
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(asset->outputs().size(), 3u);
  // The name is the last part of the asset's path.
  EXPECT_EQ(asset->name(), "Arrival");
  EXPECT_EQ(asset->outputs()[0].outputTargetType, "Animator");
  // Horn leaves the member out, which must read as empty text.
  EXPECT_EQ(asset->outputs()[1].outputTargetType, "");
  EXPECT_EQ(asset->outputs()[2].sourceObject, "Second Truck Track");
  EXPECT_TRUE(
      PlayableAsset::FromJson("Empty", nlohmann::json::parse(R"({"outputs": []})"))->outputs().empty());
}

TEST(PlayableAssetTest, MalformedFilesRaiseNamingThePath) {
  // Each text breaks one rule: the root's type, a missing list, a list of the wrong type, a
  // missing or numeric stream name, a numeric track, and an output that is no object.
  const char* bad[] = {
      R"([])",
      R"({"tracks": []})",
      R"({"outputs": {}})",
      R"({"outputs": [{"sourceObject": "x"}]})",
      R"({"outputs": [{"streamName": 3}]})",
      R"({"outputs": [{"streamName": "a", "sourceObject": 1}]})",
      R"({"outputs": [7]})",
  };
  for (const char* text : bad) {
    try {
      // The texts are valid JSON, so it is the layout check and not the parser that has to refuse
      // them.
      PlayableAsset::FromJson("Timeline/Bad", nlohmann::json::parse(text));
      ADD_FAILURE() << text;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("Timeline/Bad"), std::string::npos) << text;
    }
  }
}

TEST(PlayableAssetTest, ResourcesLoadTimelineAssets) {
  TestWorld world;
  const auto root = world.dataFolder() / "game";
  std::filesystem::create_directories(root / "Resources" / "Timeline");
  std::ofstream(root / "Resources" / "Timeline" / "Arrival.playable")
      << R"({"outputs": [{"streamName": "Truck", "sourceObject": "Track"}]})";
  // Unlike the malformed layouts above, this is not JSON at all, so it fails in the loader's parse
  // step.
  std::ofstream(root / "Resources" / "Timeline" / "Broken.playable") << "{not json";
  Resources::SetRoot(root);

  // The path is relative to the Resources folder and has no extension.
  auto asset = Resources::Load<PlayableAsset>("Timeline/Arrival");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->outputs()[0].streamName, "Truck");
  EXPECT_THROW(Resources::Load("Timeline/Broken"), FormatError);
  // Nesting past the reader's limit is refused before anything walks it.
  std::ofstream(root / "Resources" / "Timeline" / "Deep.playable")
      << "{\"outputs\": " << std::string(600, '[') << std::string(600, ']') << "}";
  // The object plus 600 arrays make 601 levels, past the limit of 512. The message must join the
  // path and the parser's reason into one sentence.
  try {
    Resources::Load("Timeline/Deep");
    ADD_FAILURE() << "a deep file loaded";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("Timeline/Deep is nested deeper"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Engine
