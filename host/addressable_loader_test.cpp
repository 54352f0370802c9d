/*
 * Checks the addressable loader against a small catalogue that the fixture writes into the game
 * folder, both from C++ and from script. Each test queues asynchronous calls, advances the world
 * with Step and then compares what the callbacks recorded. The expected lists fix the order of the
 * callbacks as well as their values.
 */
#include "host/addressable_loader.h"

#include "host/host_test_fixture.h"

namespace HostTesting {
namespace {

using Template::AddressableLoader;

class AddressableLoaderTest : public HostTest {
 protected:
  AddressableLoaderTest() {
    // The remote group's size of 3000000000 lies above the signed 32-bit limit of 2147483647, so
    // the size checks also prove that the number stays 64-bit on its way to a callback.
    WriteFile(game / "Addressables/catalog.json", R"({"groups": [
      {"name": "Base", "entries": [
        {"key": "LoadingPanel", "type": "GameObject", "file": "LoadingPanel.prefab", "labels": ["Panels"]},
        {"key": "Shop", "type": "GameObject", "file": "Shop.prefab", "labels": ["Panels"]},
        {"key": "Tips", "type": "TextAsset", "file": "tips.txt"}]},
      {"name": "Sounds", "remote": true, "size": 3000000000, "entries": [
        {"key": "Horn", "type": "AudioClip", "file": "horn.ogg"}]}]})");
    WriteFile(game / "Addressables/Shop.prefab", R"({"name": "Shop"})");
    WriteFile(game / "Addressables/tips.txt", "Park close to the shop");
    // A remote group's file lies under Remote and the group's name; the local files lie directly
    // in Addressables.
    WriteFile(game / "Addressables/Remote/Sounds/horn.ogg", "OGG");
  }
  AddressableLoader& loader = AddressableLoader::Instance();
};

TEST_F(AddressableLoaderTest, LoadsCallBackInALaterFrameAndOnlyLoad) {
  std::vector<std::string> seen;
  loader.LoadSceneObjectAsync("LoadingPanel", [&](std::shared_ptr<Engine::ObjectTemplate> t) {
    seen.push_back(t ? t->rootName() : "none");
  });
  loader.LoadSceneObjectsAsync(
      "Panels",
      [&](std::vector<std::shared_ptr<Engine::ObjectTemplate>> all) {
        seen.push_back(std::to_string(all.size()));
      },
      [&](std::shared_ptr<Engine::ObjectTemplate> t) { seen.push_back("each " + t->rootName()); });
  loader.LoadTextAssetAsync(
      "Nope", [&](std::shared_ptr<Engine::TextAsset> t) { seen.push_back(t ? "text" : "none"); });
  loader.LoadSceneObjectAsync("Shop");  // no callback
  // Counted before the Step, so an object created while the loads finish would show as a
  // difference.
  size_t objects = world.world().objectCount();
  EXPECT_TRUE(seen.empty());
  world.Step();
  // Results come in the order of the calls. The callback for single objects runs for both matches
  // before the one for the whole list, and an unknown key still calls back, with null.
  EXPECT_EQ(seen, (std::vector<std::string>{"LoadingPanel", "each LoadingPanel", "each Shop", "2", "none"}));
  EXPECT_EQ(world.world().objectCount(), objects);  // nothing instantiated
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Asset key not found in the catalogue: Nope"));
  EXPECT_EQ(loader.LoadTextAsset("Tips")->text(), "Park close to the shop");
  // Tips is a TextAsset, so asking for it as a sprite gives null.
  EXPECT_EQ(loader.LoadSprite("Tips"), nullptr);
}

TEST_F(AddressableLoaderTest, DownloadSizesAndDownloadsReportWhateverTheOutcome) {
  std::vector<int64_t> sizes;
  int downloads = 0;
  loader.GetDownloadSizeAsync("Horn", [&](int64_t size) { sizes.push_back(size); });
  loader.DownloadDependenciesAsync("Sounds", [&] { ++downloads; });
  loader.DownloadDependenciesAsync("Unknown", [&] { ++downloads; });
  world.Step();
  // The same question after the download gives 0, because the Sounds group that holds Horn has
  // been fetched. The unknown key above counts as a finished download too.
  loader.GetDownloadSizeAsync("Horn", [&](int64_t size) { sizes.push_back(size); });
  world.Step();
  EXPECT_EQ(sizes, (std::vector<int64_t>{3000000000LL, 0}));
  EXPECT_EQ(downloads, 2);
  EXPECT_NE(loader.LoadAudioClip("Horn"), nullptr);
}

TEST_F(AddressableLoaderTest, ScriptsLoadThroughTheFacade) {
  Engine::ScriptEngine engine(std::make_shared<Engine::DefaultScriptLoader>(game));
  engine.Eval(
      "var L = host.Template.AddressableLoader.Instance; var got = [];"
      "L.LoadTextAssetAsync('Tips', function (t) { got.push(t.text); });"
      "L.GetDownloadSizeAsync('Horn', function (s) { got.push(s); });"
      "L.LoadSceneObjectsAsync('Panels', function (all) { got.push(all.length); }, function (t) { "
      "got.push(t.name); });"
      "host.GameLogic.TSBridge.StringFuncString = function () { return got.join(','); };",
      "test");
  // The script joins its results only when GetString calls the function, so the Step has to come
  // first.
  world.Step();
  EXPECT_EQ(GameLogic::TSBridge::GetString("got", std::string()),
            "Park close to the shop,3000000000,LoadingPanel,Shop,2");
}

}  // namespace
}  // namespace HostTesting
