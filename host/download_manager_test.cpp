/*
 * Drives the manager frame by frame against a small catalog written to disk, with holds and
 * failures injected through Addressables. Add creates a manager whose downloads start at once,
 * world.Step lets the checks and downloads complete, and DownEvents shows what reached analytics.
 * Tests therefore depend on the number of steps: the size checks finish first, and downloads need
 * further steps.
 */
#include "host/download_manager.h"

#include <gtest/gtest.h>

#include "host/host_test_fixture.h"
#include "platform/assets/addressables.h"
#include "platform/sdk/game_analytics_sdk.h"

namespace HostTesting {
namespace {

using Template::DownloadManager;

class DownloadManagerTest : public HostTest {
 protected:
  DownloadManagerTest() {
    // The cached instance and the completed groups are static and would otherwise carry over from
    // one test to the next.
    DownloadManager::ResetStatics();
    // Base is local; Small (1,572,864 bytes) and Tiny (1,048,575) are remote.
    WriteFile(game / "Addressables/catalog.json", R"({"groups": [
        {"name": "Base", "entries": [{"key": "LoadingPanel", "type": "GameObject", "file": "LoadingPanel.prefab"}]},
        {"name": "Small", "remote": true, "size": 1572864, "entries": [{"key": "S", "type": "TextAsset", "file": "s.txt"}]},
        {"name": "Tiny", "remote": true, "size": 1048575, "entries": [{"key": "T", "type": "TextAsset", "file": "t.txt"}]}]})");
    // The file holds one byte; the sizes that the tests expect come from the catalog's size
    // entries.
    WriteFile(game / "Addressables/Remote/Small/s.txt", "s");
    WriteFile(game / "Addressables/Remote/Tiny/t.txt", "t");
    Engine::Addressables::Reset();
    Engine::Addressables::SetCacheFolder(data / "cache");
  }
  ~DownloadManagerTest() override { DownloadManager::ResetStatics(); }

  DownloadManager* Add(std::vector<std::string> groups) {
    Engine::GameObject* object = Engine::GameObject::Create("DownloadManager");
    // Awake starts the downloads, so the object stays inactive until groupNames is filled. Added
    // to an active object, the manager would start with an empty list.
    object->SetActive(false);
    auto* manager = object->AddComponent<DownloadManager>();
    manager->groupNames = std::move(groups);
    object->SetActive(true);
    return manager;
  }

  std::vector<std::string> DownEvents() {
    std::vector<std::string> events;
    for (const auto& call : Engine::GameAnalyticsSdk::Calls("DesignEvent")) {
      // The first argument is the joined event text, such as "Down:success:1"; design events from
      // other code are left out.
      if (call.args[0].starts_with("Down")) events.push_back(call.args[0]);
    }
    return events;
  }
};

TEST_F(DownloadManagerTest, OneDoneOneHalfwayGivesTheMeanOfTheirProgress) {
  // The hold stops Small's download at half, which keeps the group in progress until it is
  // released.
  Engine::Addressables::HoldDownloads("Small", 0.5f);
  DownloadManager* manager = Add({"Base", "Small"});
  EXPECT_FLOAT_EQ(manager->GetProgress(), 0.0f);
  EXPECT_FLOAT_EQ(manager->GetGroupDownloadSize("Small"), 0.0f);  // size check still running
  world.Step(3);
  EXPECT_FLOAT_EQ(manager->GetGroupProgress("Base"), 1.0f);
  // The held fraction is scaled: 0.5 x 0.9 = 0.45. With Base at 1 the mean is (1 + 0.45) / 2 =
  // 0.725.
  EXPECT_FLOAT_EQ(manager->GetGroupProgress("Small"), 0.45f);
  EXPECT_FLOAT_EQ(manager->GetProgress(), 0.725f);
  EXPECT_TRUE(DownloadManager::HasDownloadCompleted("Base"));
  EXPECT_FALSE(DownloadManager::HasDownloadCompleted("Small"));
  // Base is done but Small's state is still 0, so the end is not reported yet.
  EXPECT_TRUE(DownEvents().empty());
  Engine::Addressables::ReleaseDownloads("Small");
  world.Step(2);
  EXPECT_FLOAT_EQ(manager->GetProgress(), 1.0f);
  EXPECT_TRUE(DownloadManager::HasDownloadCompleted("Small"));
  EXPECT_EQ(DownEvents(), std::vector<std::string>{"Down:success:1"});
}

TEST_F(DownloadManagerTest, SizesAreWholeMegabytesTowardZero) {
  // Small is listed twice, and the query by name answers from its last entry. Both entries must
  // settle before the one event is sent.
  DownloadManager* manager = Add({"Small", "Tiny", "Small"});
  world.Step();
  EXPECT_FLOAT_EQ(manager->GetGroupDownloadSize("Small"), 1.0f);
  EXPECT_FLOAT_EQ(manager->GetGroupDownloadSize("Tiny"), 0.0f);
  world.Step(3);
  EXPECT_EQ(DownEvents(), std::vector<std::string>{"Down:success:1"});
}

TEST_F(DownloadManagerTest, CachedGroupsAreDoneAfterTheirSizeCheck) {
  // Filling the cache first makes the later size checks return 0, so one step is enough and no
  // download starts.
  Engine::Addressables::DownloadDependenciesAsync("Small").WaitForCompletion();
  Engine::Addressables::DownloadDependenciesAsync("Tiny").WaitForCompletion();
  DownloadManager* manager = Add({"Base", "Small", "Tiny"});
  world.Step();
  for (const char* group : {"Base", "Small", "Tiny"}) {
    EXPECT_TRUE(DownloadManager::HasDownloadCompleted(group)) << group;
    EXPECT_FLOAT_EQ(manager->GetGroupProgress(group), 1.0f) << group;
  }
  // Index 1 is Small, a remote group; its handle is still the empty one that StartDownload
  // assigned.
  EXPECT_FALSE(manager->downloadPackageAsync[1].IsValid());
  EXPECT_EQ(DownEvents(), std::vector<std::string>{"Down:success:1"});
}

TEST_F(DownloadManagerTest, FailedSizeCheckOrDownloadFailsTheGroup) {
  struct Case {
    const char* name;
    bool failSize;
    bool failDownload;
  };
  // Each case clears the recorded calls and the statics and uses its own cache folder, so the
  // first case cannot influence the second.
  for (const Case c : {Case{"size check", true, false}, Case{"download", false, true}}) {
    SCOPED_TRACE(c.name);
    Engine::GameAnalyticsSdk::Reset();
    DownloadManager::ResetStatics();
    Engine::Addressables::Reset();
    Engine::Addressables::SetCacheFolder(data / c.name);
    if (c.failSize) Engine::Addressables::FailSizeChecks("Small");
    if (c.failDownload) Engine::Addressables::FailDownloads("Small");
    DownloadManager* manager = Add({"Base", "Small"});
    world.Step(4);
    EXPECT_EQ(manager->downloadStates, (std::vector<int>{1, -1}));
    EXPECT_FLOAT_EQ(manager->GetGroupProgress("Small"), 0.0f);
    // The failed group counts as 0 in the mean: (1 + 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(manager->GetProgress(), 0.5f);
    EXPECT_FALSE(DownloadManager::HasDownloadCompleted("Small"));
    EXPECT_EQ(DownEvents(), std::vector<std::string>{"Down:fail:1"});
    // The manager's object is moved out of the scene to survive loads, so it is removed by hand
    // before the next case.
    Engine::DestroyImmediate(manager->gameObject());
  }
}

TEST_F(DownloadManagerTest, RestartIgnoresTheEarlierStartsCompletions) {
  Engine::Addressables::HoldDownloads("Small", 0.25f);
  DownloadManager* manager = Add({"Small"});
  world.Step(2);
  ASSERT_TRUE(manager->downloadPackageAsync[0].IsValid());
  manager->StartDownload();  // the held download of the first start is now stale
  // The restart replaced the handles with empty ones; a new download exists only after the new
  // size check.
  EXPECT_FALSE(manager->downloadPackageAsync[0].IsValid());
  world.Step(2);
  ASSERT_TRUE(manager->downloadPackageAsync[0].IsValid());
  // The first download's callback carries start number 1 while the manager is at 2, so it returns
  // early and only the second one settles the group.
  Engine::Addressables::ReleaseDownloads("Small");  // both downloads complete
  world.Step(3);
  EXPECT_EQ(manager->downloadStates, std::vector<int>{1});
  EXPECT_EQ(DownEvents(), std::vector<std::string>{"Down:success:1"});
}

TEST_F(DownloadManagerTest, NoGroupsAndUnknownNames) {
  DownloadManager* manager = Add({});
  world.Step(3);
  EXPECT_FLOAT_EQ(manager->GetProgress(), 1.0f);
  // With no groups no callback runs, so CheckEnd is never reached.
  EXPECT_TRUE(DownEvents().empty());
  EXPECT_FLOAT_EQ(manager->GetGroupProgress("Nope"), 0.0f);
  EXPECT_FLOAT_EQ(manager->GetGroupDownloadSize("Nope"), 0.0f);
  // One error for each of the two queries with an unknown name.
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 2u);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Group:Nope不在下载列表中"));
}

TEST_F(DownloadManagerTest, InstanceLogsWhenAbsentAndSurvivesSceneLoads) {
  EXPECT_EQ(DownloadManager::Instance(), nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error,
                                   "Cannot find singleton instance of DownloadManager in scene"));
  DownloadManager* manager = Add({"Base"});
  // The failed lookup above left nothing cached, so this call searches again and finds the new
  // manager.
  EXPECT_EQ(DownloadManager::Instance(), manager);
  EXPECT_EQ(manager->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(DownloadManagerTest, ScriptsReachTheMembers) {
  Add({"Base", "Small"});
  // The groups must be finished before the script runs, because it logs their values as soon as it
  // boots.
  world.Step(4);
  WriteBundle(
      "var d = host.Template.DownloadManager;\n"
      "var m = d.Instance;\n"
      "host.Engine.Debug.Log('p=' + m.GetProgress() + ' g=' + m.GetGroupProgress('Small') + ' s=' +\n"
      "  m.GetGroupDownloadSize('Small') + ' done=' + d.HasDownloadCompleted('Base'));\n"
      "m.StartDownload();\n");
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Log, "p=1 g=1 s=1 done=true"));
  world.Step(3);
  // The script's StartDownload clears the sent flag, so the second start reports once more
  // although both groups are already on disk.
  EXPECT_EQ(DownEvents(), (std::vector<std::string>{"Down:success:1", "Down:success:1"}));
}

}  // namespace
}  // namespace HostTesting
