/*
 * Exercises the addressable asset system against a catalogue and asset files written under the
 * test world's data folder. Operations start through the static Addressables calls, which return
 * handles; a test then steps the world so the operation finishes in a later frame, or calls
 * WaitForCompletion to finish it on the spot. The catalogue path, cache folder and test switches
 * are set through static calls, so the fixture resets them around each test. Failures are checked
 * both on the handle and in the world's log.
 */
#include "platform/assets/addressables.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first because ofstream does not create them. The stream is a temporary,
// so the file is flushed and closed when the statement ends, before anything reads it.
void Write(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Base is local; the other two groups are remote. Broken carries no label, which keeps it out of
// "UI" loads, and the file of Ghost is never written, so its download has no source.
constexpr const char* kCatalog = R"({
  "groups": [
    { "name": "Base", "entries": [
      { "key": "LoadingPanel", "type": "GameObject", "file": "Prefabs/LoadingPanel.prefab", "labels": ["UI"] },
      { "key": "Shop", "type": "GameObject", "file": "Prefabs/Shop.prefab", "labels": ["UI"] },
      { "key": "Intro", "type": "TextAsset", "file": "Text/intro.txt", "labels": ["UI"] },
      { "key": "Broken", "type": "GameObject", "file": "Prefabs/broken.prefab" }
    ]},
    { "name": "Trucks", "remote": true, "size": 5368709120, "entries": [
      { "key": "TruckIcon", "type": "Sprite", "file": "truck.png", "labels": ["Icons"] },
      { "key": "Horn", "type": "AudioClip", "file": "horn.ogg" }
    ]},
    { "name": "Missing", "remote": true, "size": 10, "entries": [
      { "key": "Ghost", "type": "Sprite", "file": "ghost.png" }
    ]}
  ]
})";

class AddressablesTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so world can already give its data folder. Files of
  // Base sit directly under root, those of Trucks under Remote/Trucks, matching where each kind of
  // group is read from.
  AddressablesTest() {
    Addressables::Reset();
    root = world.dataFolder() / "game" / "Addressables";
    Write(root / "catalog.json", kCatalog);
    Write(root / "Prefabs/LoadingPanel.prefab", R"({"name": "LoadingPanel", "children": []})");
    Write(root / "Prefabs/Shop.prefab", R"({"name": "Shop"})");
    // The catalogue entry for this file is valid; only the content fails to parse, so the error
    // appears at load time and not when the catalogue is read.
    Write(root / "Prefabs/broken.prefab", "{ not json");
    Write(root / "Text/intro.txt", "Welcome");
    Write(root / "Remote/Trucks/truck.png", "PNG!");
    Write(root / "Remote/Trucks/horn.ogg", "OGG");
    cache = world.dataFolder() / "cache";
    Addressables::SetCatalogFile(root / "catalog.json");
    Addressables::SetCacheFolder(cache);
  }
  // A destructor body runs before the members are destroyed, so the reset happens while world
  // still exists.
  ~AddressablesTest() override { Addressables::Reset(); }

  TestWorld world;
  fs::path root;
  fs::path cache;
};

TEST_F(AddressablesTest, CatalogueReadsGroupsKeysLabelsAndLargeSizes) {
  const AddressableCatalog& catalog = Addressables::Catalog();
  ASSERT_EQ(catalog.groups.size(), 3u);
  // 5368709120 is 5 * 2^30, above the 32-bit limit of 4294967295, so a narrowed size field would
  // fail here.
  EXPECT_EQ(catalog.groups[1].size, 5368709120LL);
  EXPECT_TRUE(catalog.groups[1].remote);
  // Resolving ignores the asset type: the label covers two GameObjects and the TextAsset Intro.
  EXPECT_EQ(catalog.Resolve("UI").size(), 3u);      // a label
  EXPECT_EQ(catalog.Resolve("Trucks").size(), 2u);  // a group name
  EXPECT_EQ(catalog.Resolve("Shop"), std::vector<int>{1});
  EXPECT_TRUE(catalog.Resolve("Nothing").empty());
  EXPECT_EQ(catalog.GroupsOf("Horn"), std::vector<int>{1});
}

// Each text breaks one rule: the shape of the root or of groups, a known type, a relative path
// that stays inside the folder and uses no backslash, unique non-empty keys, unique group names,
// or a whole, non-negative size. The value 1e400 is beyond the range of a double.
TEST(AddressableCatalogTest, MalformedCataloguesAreRefused) {
  const char* cases[] = {
      "[]",
      R"({"groups": {}})",
      R"({"groups": [{"name": "A", "entries": [{"key": "k", "type": "Mesh", "file": "a"}]}]})",
      R"({"groups": [{"name": "A", "entries": [{"key": "k", "type": "Sprite", "file": "../a"}]}]})",
      R"({"groups": [{"name": "A", "entries": [{"key": "k", "type": "Sprite", "file": "/etc/passwd"}]}]})",
      R"({"groups": [{"name": "A", "entries": [{"key": "k", "type": "Sprite", "file": "a\\b"}]}]})",
      R"({"groups": [{"name": "A", "entries": [{"key": "k", "type": "Sprite", "file": "a"},
                                                {"key": "k", "type": "Sprite", "file": "b"}]}]})",
      R"({"groups": [{"name": "A", "size": -1, "entries": []}]})",
      R"({"groups": [{"name": "A", "size": 1.5, "entries": []}]})",
      R"({"groups": [{"name": "A", "entries": []}, {"name": "A", "entries": []}]})",
      R"({"groups": [{"name": "A", "entries": [{"key": "", "type": "Sprite", "file": "a"}]}]})",
      "not json",
      R"({"groups": [{"name": "A", "size": 1e400, "entries": []}]})",
  };
  for (const char* text : cases) {
    EXPECT_THROW(AddressableCatalog::Parse(text, "/tmp"), FormatError) << text;
  }
  // The brackets balance, so this is well-formed JSON nested 100,000 levels deep. It has to end in
  // a FormatError and not in an exhausted call stack.
  std::string deep = R"({"groups": [], "x": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  EXPECT_THROW(AddressableCatalog::Parse(deep, "/tmp"), FormatError);
}

TEST_F(AddressablesTest, LoadCompletesInALaterFrameEvenWhenStartedInsideAFrame) {
  // Started between frames: done during the next frame.
  auto handle = Addressables::LoadGameObjectAsync("LoadingPanel");
  std::shared_ptr<ObjectTemplate> seen;
  int calls = 0;
  handle.Completed([&](const std::shared_ptr<ObjectTemplate>& t, AsyncOperationStatus status) {
    seen = t;
    ++calls;
    EXPECT_EQ(status, AsyncOperationStatus::Succeeded);
  });
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.PercentComplete(), 0.0f);
  world.Step();
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(calls, 1);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->rootName(), "LoadingPanel");
  EXPECT_EQ(handle.PercentComplete(), 1.0f);

  // Started inside a frame's main-thread phase: still not done in that frame.
  AsyncOperationHandle<std::shared_ptr<TextAsset>> inner;
  // The load starts while the frame is already running its main-thread work. A valid handle after
  // the step shows that the posted action ran.
  PostToMainThread([&] { inner = Addressables::LoadTextAssetAsync("Intro"); });
  world.Step();
  ASSERT_TRUE(inner.IsValid());
  EXPECT_FALSE(inner.IsDone());
  world.Step();
  ASSERT_TRUE(inner.IsDone());
  EXPECT_EQ(inner.Result()->text(), "Welcome");

  // A callback added after completion runs at once.
  bool late = false;
  // Completed sees that the operation is done and calls back directly, so no further step is
  // needed.
  handle.Completed([&](const std::shared_ptr<ObjectTemplate>&, AsyncOperationStatus) { late = true; });
  EXPECT_TRUE(late);
}

// The cases fail at different points: finding the key, matching the type, and reading the file. In
// each, the callback still runs, with a null result.
TEST_F(AddressablesTest, UnknownKeysWrongKindsAndBrokenFilesAnswerNoneWithALogLine) {
  struct Case {
    const char* key;
    const char* logged;
  };
  const Case cases[] = {
      {"NoSuchKey", "Asset key not found in the catalogue: NoSuchKey"},
      {"Intro", "is a TextAsset, not a GameObject"},
      {"Broken", "Cannot load the asset Broken"},
  };
  for (const Case& c : cases) {
    auto handle = Addressables::LoadGameObjectAsync(c.key);
    bool called = false;
    handle.Completed([&](const std::shared_ptr<ObjectTemplate>& t, AsyncOperationStatus status) {
      called = true;
      EXPECT_EQ(t, nullptr);
      EXPECT_EQ(status, AsyncOperationStatus::Failed);
    });
    world.Step();
    EXPECT_TRUE(called) << c.key;
    EXPECT_TRUE(world.log().Contains(LogType::Error, c.logged)) << c.key;
    EXPECT_FALSE(handle.OperationException().empty());
  }
}

// The label matches three entries but Intro is a TextAsset, so two templates arrive. "done" comes
// last because the completion callback runs after the calls for single assets.
TEST_F(AddressablesTest, LabelLoadsCallOnEachInCatalogueOrderThenComplete) {
  std::vector<std::string> order;
  auto handle = Addressables::LoadGameObjectsAsync(
      "UI", [&](const std::shared_ptr<ObjectTemplate>& t) { order.push_back(t->rootName()); });
  size_t count = 0;
  handle.Completed([&](const std::vector<std::shared_ptr<ObjectTemplate>>& all, AsyncOperationStatus) {
    count = all.size();
    order.push_back("done");
  });
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"LoadingPanel", "Shop", "done"}));
  EXPECT_EQ(count, 2u);
}

TEST_F(AddressablesTest, RemoteGroupsDownloadIntoTheCacheAndThenCostNothing) {
  auto size = Addressables::GetDownloadSizeAsync("TruckIcon");
  world.Step();
  // The answer is the size the catalogue declares for the whole group, not the few bytes the test
  // files hold.
  EXPECT_EQ(size.Result(), 5368709120LL);
  EXPECT_FALSE(Addressables::IsGroupCached("Trucks"));

  // Only TruckIcon has this label, yet horn.ogg arrives too, because groups are downloaded whole.
  auto download = Addressables::DownloadDependenciesAsync("Icons");
  world.Step();
  EXPECT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_TRUE(Addressables::IsGroupCached("Trucks"));
  EXPECT_TRUE(fs::is_regular_file(cache / "Trucks" / "horn.ogg"));

  auto again = Addressables::GetDownloadSizeAsync("Trucks");
  world.Step();
  EXPECT_EQ(again.Result(), 0);

  // Served from the cache even once the remote copy is gone.
  fs::remove_all(root / "Remote");
  auto sprite = Addressables::LoadSpriteAsync("TruckIcon");
  // The reference points into the operation's own result, which the sprite handle keeps alive. No
  // step is needed, since waiting finishes the work here.
  const std::shared_ptr<Sprite>& loaded = sprite.WaitForCompletion();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(loaded->bytes().begin(), loaded->bytes().end()), "PNG!");
  EXPECT_EQ(sprite.Result()->name(), "TruckIcon");
  // A local group counts as cached without any download.
  EXPECT_EQ(Addressables::IsGroupCached("Base"), true);
}

TEST_F(AddressablesTest, AFailedDownloadStillCompletesAndLeavesNoPartialFile) {
  auto download = Addressables::DownloadDependenciesAsync("Ghost");
  bool called = false;
  download.Completed([&](const bool& ok, AsyncOperationStatus status) {
    called = true;
    EXPECT_FALSE(ok);
    EXPECT_EQ(status, AsyncOperationStatus::Failed);
  });
  world.Step();
  EXPECT_TRUE(called);
  EXPECT_FALSE(Addressables::IsGroupCached("Missing"));
  // The partial file would carry the .download suffix; it must be gone after the failure.
  EXPECT_FALSE(fs::exists(cache / "Missing" / "ghost.png.download"));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Cannot download the asset group Missing"));
}

TEST_F(AddressablesTest, WaitForCompletionRunsCallbacksOnceAndNowOnly) {
  auto handle = Addressables::LoadAudioClipAsync("Horn");  // fetched from the remote folder on demand
  int calls = 0;
  handle.Completed([&](const std::shared_ptr<AudioClip>&, AsyncOperationStatus) { ++calls; });
  ASSERT_NE(handle.WaitForCompletion(), nullptr);
  EXPECT_EQ(calls, 1);
  // Later frames must not finish the operation again: Finish returns early once done is set, and
  // the callbacks were moved out when they ran.
  world.Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Addressables::IsGroupCached("Trucks"));
}

TEST_F(AddressablesTest, AMissingCatalogueIsLoggedAndEveryKeyIsUnknown) {
  // This replaces the fixture's valid catalogue with a path that was never written, so even
  // LoadingPanel cannot be found.
  Addressables::SetCatalogFile(root / "none.json");
  auto handle = Addressables::LoadGameObjectAsync("LoadingPanel");
  world.Step();
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "The asset catalogue cannot be used"));
}

TEST_F(AddressablesTest, TestSwitchesHoldAndFailOperations) {
  Addressables::HoldDownloads("Trucks", 0.5f);
  auto held = Addressables::DownloadDependenciesAsync("Trucks");
  // Without the hold a download finishes in the next frame; here three frames pass and the handle
  // keeps reporting the held fraction of 0.5.
  world.Step(3);
  EXPECT_FALSE(held.IsDone());
  EXPECT_FLOAT_EQ(held.PercentComplete(), 0.5f);
  EXPECT_FALSE(Addressables::IsGroupCached("Trucks"));
  Addressables::ReleaseDownloads("Trucks");
  world.Step(2);
  EXPECT_TRUE(held.IsDone());
  EXPECT_EQ(held.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_TRUE(Addressables::IsGroupCached("Trucks"));

  // Base is local and needs no download, so these failures can come only from the switches.
  Addressables::FailSizeChecks("Base");
  Addressables::FailDownloads("Base");
  auto size = Addressables::GetDownloadSizeAsync("Base");
  auto download = Addressables::DownloadDependenciesAsync("Base");
  world.Step(2);
  EXPECT_EQ(size.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(Addressables::GetDownloadSizeAsync("Trucks").WaitForCompletion(), 0);
}

}  // namespace
}  // namespace Engine
