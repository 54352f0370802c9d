// Asset fields: {"asset": "Path/Name"} in scene files resolves through Resources.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

// Covers the three shapes of asset field: two different asset types and a list.
class AssetHolder final : public Component {
 public:
  std::shared_ptr<ObjectTemplate> prefab;
  std::shared_ptr<TextAsset> text;
  std::vector<std::shared_ptr<TextAsset>> texts;
};

class AssetFieldTest : public ::testing::Test {
 protected:
  // Registering the type here, before a scene is loaded, is what lets the loader find
  // "Test.AssetHolder" by name and fill its fields.
  AssetFieldTest() {
    tw.registry()
        .Register<AssetHolder>("Test.AssetHolder")
        .Field("prefab", &AssetHolder::prefab)
        .Field("text", &AssetHolder::text)
        .Field("texts", &AssetHolder::texts);
    auto resources = tw.dataFolder() / "Resources";
    std::filesystem::create_directories(resources / "Prefab");
    std::filesystem::create_directories(resources / "Data");
    std::ofstream(resources / "Prefab" / "Hand.prefab") << R"({"name": "Hand"})";
    std::ofstream(resources / "Data" / "a.json") << R"({"a": 1})";
    std::ofstream(resources / "Data" / "b.txt") << "b";
    // The root is the folder that contains "Resources", not "Resources" itself.
    Resources::SetRoot(tw.dataFolder());
  }

  // The argument is spliced in as raw JSON text, so it has to be a complete object. The result is
  // null when the holder or its component was not created.
  AssetHolder* Load(const std::string& fields) {
    auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Holder", "components": [
        {"type": "Test.AssetHolder", "fields": )" +
                                       fields + "}]}]}");
    SceneManager::LoadSceneFromJson(scene, "Assets");
    GameObject* g = GameObject::Find("Holder");
    return g ? g->GetComponent<AssetHolder>() : nullptr;
  }

  TestWorld tw;
};

TEST_F(AssetFieldTest, FieldsResolveToTheirAssetType) {
  // Asset paths carry no extension: "Data/a" finds a.json and "Data/b" finds b.txt.
  AssetHolder* h = Load(R"({"prefab": {"asset": "Prefab/Hand"}, "text": {"asset": "Data/a"},
                             "texts": [{"asset": "Data/b"}, null]})");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->prefab, nullptr);
  EXPECT_EQ(h->prefab->rootName(), "Hand");
  ASSERT_NE(h->text, nullptr);
  EXPECT_EQ(h->text->text(), R"({"a": 1})");
  ASSERT_EQ(h->texts.size(), 2u);
  EXPECT_EQ(h->texts[0]->text(), "b");
  // A null in the list keeps its place as an empty entry, and the empty log below shows that it is
  // no error.
  EXPECT_EQ(h->texts[1], nullptr);
  EXPECT_TRUE(tw.log().Lines().empty());

  // A copy shares the loaded assets, and the field reads back in the scene form.
  AssetHolder* copy = Instantiate(h);
  // Comparing the pointers proves that the copy holds the same asset and not a second load of it.
  EXPECT_EQ(copy->prefab, h->prefab);
  EXPECT_EQ(h->type().FindField("prefab")->get(*h), nlohmann::json::parse(R"({"asset": "Prefab/Hand"})"));
  EXPECT_EQ(h->type().FindField("prefab")->kind, FieldKind::Asset);
}

TEST_F(AssetFieldTest, MissingOrMismatchedAssetsAreLoggedAndLeaveTheFieldEmpty) {
  // "Data/a" exists but is a text, so it fails by type; the other two paths have no file at all.
  AssetHolder* h = Load(R"({"prefab": {"asset": "Data/a"}, "text": {"asset": "Data/none"},
                             "texts": [{"asset": "Prefab/Nope"}]})");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->prefab, nullptr);
  EXPECT_EQ(h->text, nullptr);
  // A failed item still takes up its slot, so later items would keep their indexes.
  ASSERT_EQ(h->texts.size(), 1u);
  EXPECT_EQ(h->texts[0], nullptr);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Asset \"Data/a\" is not a ObjectTemplate"));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Missing asset \"Data/none\" (TextAsset)"));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Missing asset \"Prefab/Nope\""));
}

TEST_F(AssetFieldTest, AValueOfAnotherShapeIsAnErrorOfThatField) {
  AssetHolder* h = Load(R"({"prefab": "Prefab/Hand", "text": {"asset": 5}})");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->prefab, nullptr);
  EXPECT_EQ(h->text, nullptr);
  // One error for each bad field: a bare string where an object is expected, and a number as the
  // path. The absent "texts" adds none.
  EXPECT_EQ(tw.log().Count(LogType::Error), 2u);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Holder.prefab"));
}

}  // namespace
}  // namespace Engine
