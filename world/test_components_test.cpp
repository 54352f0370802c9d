/*
 * Runs the components through whole frames of a test world: a case builds its objects, feeds in
 * keys or clicks, steps the world, and then reads the preference store, the log, the object counts
 * or the components' fields. The shared fixture points the file paths into the test world's data
 * folder and resets the process-wide state around each case. Components see input only while the
 * world steps, so every press or click needs a step before its effect can be checked. The road
 * cases add a road manager and an end object to that fixture.
 */
#include "world/test_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/orvo_crypto.h"
#include "persistence/player_prefs_ext.h"
#include "persistence/prefs_dump_data.h"
#include "platform/android/android_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/input/gui.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/register_world_tests.h"
#include "world/register_world_trucks.h"
#include "world/truck_road_manager.h"
#include "world/truck_test_util.h"

namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using Engine::Input;
using Engine::KeyCode;
using Engine::LogType;
using Engine::PlayerPrefs;

// Must match the line ReadDump logs character for character. It is logged before the file is
// opened, so failed reads show it too.
constexpr const char* kHeader = "ProcessSaveFile ............................................";

// The application facts, preferences, time scale and bridge outlive a single case, so the
// constructor sets them and the destructor puts them back or clears them.
class TestComponentsTest : public ::testing::Test {
 protected:
  TestComponentsTest() : saved_(Engine::Application::Facts()) {
    Engine::ApplicationFacts facts = saved_;
    facts.identifier = "com.test.debug";
    facts.persistentDataPath = (tw.dataFolder() / "data").string();
    facts.streamingAssetsPath = (tw.dataFolder() / "StreamingAssets").string();
    // A fixed height lets the click cases turn a row counted from the top into a click position as
    // 1000 - row.
    facts.screenHeight = 1000;
    facts.keys["PASSWORD"] = "DumpPasswordTest";
    facts.SetPlatform(Engine::RuntimePlatform::Android);
    Engine::Application::SetFacts(facts);
    Engine::Android::Bridge::Reset();
    // Caches filled under an earlier case's facts must not serve this one. The store is cleared
    // after the new facts are in place, so the clearing acts under them too.
    Orvo::OrvoCrypto::ResetCaches();
    PlayerPrefs::DeleteAll();
    Engine::Time::SetTimeScale(1.0f);
    Engine::RegisterPlatformWaypoints(tw.registry());
    Engine::RegisterPlatformRender(tw.registry());
    Engine::RegisterPlatformCamera(tw.registry());
    RegisterWorldTrucks(tw.registry());
    RegisterWorldTests(tw.registry());
  }
  ~TestComponentsTest() override {
    // Cleared while the test's facts still hold; the saved facts go back last.
    PlayerPrefs::DeleteAll();
    Engine::Time::SetTimeScale(1.0f);
    Engine::Android::Bridge::Reset();
    Engine::Application::SetFacts(saved_);
  }

  ::Test* MakeTest() {
    // The leading colons matter: inside the fixture, plain Test would name the gtest base class
    // and not the component.
    auto* test = GameObject::Create("Test")->AddComponent<::Test>();
    // Start runs in this step. Before it the path is empty and the two sample entries are not in
    // the store.
    tw.Step();  // its first frame
    return test;
  }
  fs::path DumpFile() const { return tw.dataFolder() / "StreamingAssets" / "Test" / "Save" / "Data.dat"; }
  void WriteDump(const std::string& payload) {
    fs::create_directories(DumpFile().parent_path());
    // The payload is encrypted even when it is meant to be bad, so such a case fails on its
    // content and not on the cipher. The temporary stream closes at the end of the statement, so
    // the file is complete before a component reads it.
    std::ofstream(DumpFile(), std::ios::binary) << PrefsDumpData::Encrypt(payload);
  }
  // All keys are set before the step, so they go down in the same frame. The second step, after
  // the release, lets a later press of the same key count as a new one.
  void Press(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) Input::SetKey(k, true);
    tw.Step();
    for (KeyCode k : keys) Input::SetKey(k, false);
    tw.Step();
  }
  // The click is picked up by the buttons drawn in the step that follows.
  void ClickLabel(const std::string& label) {
    Engine::Gui::ClickLabel(label);
    tw.Step();
  }
  static std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // A store that yields no list counts as empty. The keys stay in the order GetAll gives them,
    // and the cases compare that order exactly.
    for (const auto& pair : PlayerPrefsExt::GetAll().value_or(std::vector<PlayerPrefPair>{}))
      keys.push_back(pair.Key);
    return keys;
  }

  Engine::TestWorld tw;
  Engine::ApplicationFacts saved_;
};

// --- Test --------------------------------------------------------------------------------------

TEST_F(TestComponentsTest, FirstFrameWritesTheTwoEntriesAndThePathUnderStreamingAssets) {
  ::Test* test = MakeTest();
  // An exact comparison is fine here, as 111.5 has an exact binary form.
  EXPECT_EQ(PlayerPrefs::GetFloat("FKey1"), 111.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("IKey1"), 99);
  EXPECT_EQ(fs::path(test->path), DumpFile());
}

TEST_F(TestComponentsTest, VAndDInOneFrameOnlySave) {
  MakeTest();
  Press({KeyCode::V, KeyCode::D, KeyCode::P});
  EXPECT_TRUE(fs::exists(DumpFile()));
  EXPECT_EQ(PlayerPrefs::GetInt("IKey1"), 99) << "not cleared";
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "保存数据"));
  // These absent lines are what show that D and P did not act: saving, clearing and restoring in
  // turn would also leave IKey1 at 99.
  EXPECT_FALSE(tw.log().Contains("清除所有数据"));
  EXPECT_FALSE(tw.log().Contains("重新读取数据"));
}

TEST_F(TestComponentsTest, SaveClearAndRestoreByKeys) {
  MakeTest();
  // Set after the first frame and before V, so the dump holds it beside the two sample entries.
  PlayerPrefs::SetString("name", "Van");
  Press({KeyCode::V});
  Press({KeyCode::D});
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "清除所有数据"));
  EXPECT_EQ(Keys(), std::vector<std::string>{});
  // Written after the save, so it is not in the dump; it survives only because P does not clear
  // the store.
  PlayerPrefs::SetInt("later", 1);
  Press({KeyCode::P});
  EXPECT_TRUE(tw.log().Contains(LogType::Error, kHeader));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "重新读取数据"));
  EXPECT_EQ(PlayerPrefs::GetFloat("FKey1"), 111.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("IKey1"), 99);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Van");
  EXPECT_EQ(PlayerPrefs::GetInt("later"), 1) << "P writes the pairs over the store as it is";
}

TEST_F(TestComponentsTest, LoadButtonLeavesExactlyTheDumpedPairsOfKnownTypes) {
  MakeTest();
  // Every pair carries all three value fields, and ValueType selects the one to restore: 1 the
  // integer, 2 the float, 3 the string. Type 0 selects none, so "odd" is left out although its
  // ValueInt is 9.
  WriteDump(R"({"pairs":[{"Key":"coins","ValueInt":5,"ValueFloat":0.0,"ValueString":"","ValueType":1},)"
            R"({"Key":"speed","ValueInt":0,"ValueFloat":1.5,"ValueString":"","ValueType":2},)"
            R"({"Key":"name","ValueInt":0,"ValueFloat":0.0,"ValueString":"Van","ValueType":3},)"
            R"({"Key":"odd","ValueInt":9,"ValueFloat":0.0,"ValueString":"","ValueType":0}]})");
  ClickLabel("读档按钮");
  // FKey1 and IKey1 from the first frame are gone as well, because the button clears the store
  // before it writes the pairs.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"coins", "name", "speed"}));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Van");
  EXPECT_TRUE(tw.log().Contains(LogType::Log, "不恢复未知类型变量: odd"));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, kHeader));
}

TEST_F(TestComponentsTest, MissingOrDamagedDumpKeepsTheStoreOnEveryPath) {
  // The second payload is well-formed JSON with a string where a number belongs; the third is not
  // JSON at all. With the missing file, that makes three cases, each tried by key and by button.
  struct Case {
    const char* name;
    const char* payload;  // null: no file
    const char* message;
  } cases[] = {
      {"missing", nullptr, "the preference dump does not read"},
      {"damaged JSON", R"({"pairs":[{"Key":"coins","ValueInt":"six"}]})",
       "the preference dump does not read"},
      {"not a payload", "plain words", "the preference dump does not read"},
  };
  for (const Case& c : cases) {
    for (bool button : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (button ? " by the button" : " by P"));
      // Cleared for each round, so the messages checked below must come from this round.
      tw.log().Clear();
      std::error_code ec;
      // Removes the previous round's dump, without which the "missing" case could find a file. The
      // overload with ec reports a failure there instead of throwing.
      fs::remove_all(tw.dataFolder() / "StreamingAssets", ec);
      if (c.payload) WriteDump(c.payload);
      ::Test* test = MakeTest();
      // Never part of a dump, so a clear without a successful read would show as its loss.
      PlayerPrefs::SetInt("kept", 7);
      if (button) {
        ClickLabel("读档按钮");
      } else {
        Press({KeyCode::P});
      }
      EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
      EXPECT_EQ(PlayerPrefs::GetInt("IKey1"), 99);
      EXPECT_TRUE(tw.log().Contains(LogType::Error, kHeader));
      EXPECT_TRUE(tw.log().Contains(LogType::Error, c.message));
      // A component left over from an earlier round would answer the same key and draw the same
      // buttons again.
      Engine::DestroyImmediate(test->gameObject());
    }
  }
  // Bad cipher text as a file: the same.
  fs::create_directories(DumpFile().parent_path());
  // Written without Encrypt, so the read already fails on the file's own text, before there is a
  // payload to parse.
  std::ofstream(DumpFile(), std::ios::binary) << "not base64 at all!";
  MakeTest();
  PlayerPrefs::SetInt("kept", 8);
  ClickLabel("读档按钮");
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 8);
}

TEST_F(TestComponentsTest, ButtonsByPositionSaveAndClear) {
  MakeTest();
  // Rows from the top: the save button spans 750 to 785, the clear button 650 to 685.
  Engine::Gui::Click({60, 1000 - 760});
  tw.Step();
  EXPECT_TRUE(fs::exists(DumpFile()));
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "保存数据"));
  EXPECT_EQ(PlayerPrefs::GetInt("IKey1"), 99);
  // The far corner that still hits: the clear button starts at x 50 and is 150 wide, so 199 is its
  // last whole pixel, and 684 is the last row of 650 to 685.
  Engine::Gui::Click({199, 1000 - 684});
  tw.Step();
  EXPECT_EQ(Keys(), std::vector<std::string>{});
  // One pixel short of the left edge at 50. The store is empty by now, so a hit would show as
  // restored keys.
  Engine::Gui::Click({49, 1000 - 560});  // left of the load button
  tw.Step();
  EXPECT_EQ(Keys(), std::vector<std::string>{});
  // The edge itself belongs to the button, and row 560 lies within its 550 to 585. The values that
  // come back are those of the dump saved by the first click.
  Engine::Gui::Click({50, 1000 - 560});
  tw.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("IKey1"), 99);
  EXPECT_EQ(PlayerPrefs::GetFloat("FKey1"), 111.5f);
  EXPECT_EQ(Engine::Gui::ButtonsShown(), (std::vector<std::string>{"读档按钮", "清除按钮", "保存按钮"}));
}

TEST_F(TestComponentsTest, AFailedSaveIsLoggedAndKeepsTheOldDump) {
  ::Test* test = MakeTest();
  Press({KeyCode::V});
  // A directory at that path cannot be opened as a file, so the second save throws before the old
  // dump is replaced.
  fs::create_directories(test->path + ".tmp");  // where the new file would be written first
  // Drops the success line of the first save, which would otherwise break the check for its
  // absence.
  tw.log().Clear();
  Press({KeyCode::V});
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "the preference dump could not be written"));
  EXPECT_FALSE(tw.log().Contains("保存数据"));
  // Loading without an exception shows that the first dump is still there and whole.
  EXPECT_NO_THROW(PrefsDumpData::LoadData(test->path));
}

TEST_F(TestComponentsTest, AThousandRoundsOfKeysAndClicksLeaveNothingBehind) {
  MakeTest();
  GameObject::Create("Module")->AddComponent<GameLogic::TestModule>();
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Engine::Camera>();
  tw.Step();
  // Counted after a step, so that what the components do in their first frame is already included.
  const size_t objects = tw.world().objectCount();
  const size_t components = tw.world().componentCount();
  for (int i = 0; i < 1000; ++i) {
    // Even rounds press left and click load, odd ones press right and click clear; every third
    // round, from 0 on, saves with V and the others restore with P. Within a frame the key acts
    // first, in Update, and the button after it, in LateUpdate.
    Input::SetKey(i % 2 ? KeyCode::RightArrow : KeyCode::LeftArrow, true);
    Input::SetKey(i % 3 ? KeyCode::P : KeyCode::V, true);
    Engine::Gui::ClickLabel(i % 2 ? "清除按钮" : "读档按钮");
    tw.Step();
    Input::SetKey(KeyCode::RightArrow, false);
    Input::SetKey(KeyCode::LeftArrow, false);
    Input::SetKey(KeyCode::P, false);
    Input::SetKey(KeyCode::V, false);
    tw.Step();
    // Still three after any number of frames: the list of shown buttons does not pile up. The
    // assertion ends the test at the first bad round and prints its number.
    ASSERT_EQ(Engine::Gui::ButtonsShown().size(), 3u) << i;
  }
  EXPECT_EQ(tw.world().objectCount(), objects);
  EXPECT_EQ(tw.world().componentCount(), components);
  EXPECT_GE(Engine::Time::timeScale(), 0.0f);
  EXPECT_LE(Engine::Time::timeScale(), 10.0f);
}

// --- TestSpawnTruck ----------------------------------------------------------------------------

TEST_F(TestComponentsTest, SpawnsActiveCopiesFourTimesASecondAtTimeScaleTwo) {
  GameObject* truck = GameObject::Create("TruckTemplate");
  // The template is inactive, so the active copies checked at the end owe that to the spawner.
  truck->SetActive(false);
  auto* spawner = GameObject::Create("Spawner")->AddComponent<TestSpawnTruck>();
  spawner->Truck = truck;
  Engine::Time::SetTimeScale(2.0f);
  auto copies = [] {
    int n = 0;
    // The clone's name keeps the template out of the count; each match adds 1 through the bool.
    for (Engine::Transform* t : Engine::FindObjectsOfType<Engine::Transform>(true))
      n += t->gameObject()->name() == "TruckTemplate(Clone)";
    return n;
  };
  tw.Step();
  EXPECT_EQ(copies(), 1) << "the first spawn is on the first frame";
  // At time scale 2 the half second of SpawnTime passes in a quarter of a second, so these 60
  // frames hold 4 spawns, the first frame's included, and the next 60 bring the total to 8.
  tw.Step(59);
  EXPECT_EQ(copies(), 4);
  tw.Step(60);
  EXPECT_EQ(copies(), 8);
  GameObject* copy = GameObject::Find("TruckTemplate(Clone)");
  ASSERT_NE(copy, nullptr) << "copies are active";
}

TEST_F(TestComponentsTest, SpawnerWithoutTemplateLogsOnce) {
  GameObject::Create("Spawner")->AddComponent<TestSpawnTruck>();
  tw.Step(120);
  // The timer runs out several times in 120 frames, and only the first attempt may log.
  EXPECT_EQ(tw.log().Count(LogType::Error), 1u);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "no Truck template is set"));
}

// --- TestModule --------------------------------------------------------------------------------

TEST_F(TestComponentsTest, ArrowsStepTimeScaleAndCameraSizeWithinTheirRanges) {
  GameObject::Create("Module")->AddComponent<GameLogic::TestModule>();
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Engine::Camera>();
  tw.Step();
  // The before values are set directly, so a row can start outside the key range. The rows with
  // two keys fix the order: left then right from 10 gives 9.5 and 10, while the reverse would end
  // at 9.5; up then down from 100 stays at 100 and gives 99, while the reverse would end at 100.
  // In the second row 0.2 - 0.5 falls below zero and stops at 0.
  struct Case {
    std::vector<KeyCode> keys;
    float scaleBefore, sizeBefore;
    float scaleAfter, sizeAfter;
  } cases[] = {
      {{KeyCode::RightArrow}, 10.0f, 50.0f, 10.0f, 50.0f},
      {{KeyCode::LeftArrow}, 0.2f, 50.0f, 0.0f, 50.0f},
      {{KeyCode::RightArrow}, 1.0f, 50.0f, 1.5f, 50.0f},
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, 10.0f, 50.0f, 10.0f, 50.0f},  // left, then right
      {{KeyCode::UpArrow}, 1.0f, 100.0f, 1.0f, 100.0f},
      {{KeyCode::DownArrow}, 1.0f, 10.0f, 1.0f, 10.0f},
      {{KeyCode::DownArrow}, 1.0f, 5.0f, 1.0f, 10.0f},
      {{KeyCode::UpArrow, KeyCode::DownArrow}, 1.0f, 100.0f, 1.0f, 99.0f},  // up, then down
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    Engine::Time::SetTimeScale(c.scaleBefore);
    camera->orthographicSize = c.sizeBefore;
    for (KeyCode k : c.keys) Input::SetKey(k, true);
    tw.Step();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.scaleAfter);
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.sizeAfter);
    // The keys are still held in this step, so a change here would mean that holding repeats the
    // shortcut.
    tw.Step();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.scaleAfter) << "only the frame the key went down";
    for (KeyCode k : c.keys) Input::SetKey(k, false);
    tw.Step();
  }
}

TEST_F(TestComponentsTest, ModuleInstanceIsTheLastCreatedAndAbsentOnceDestroyed) {
  auto* first = GameObject::Create("First")->AddComponent<GameLogic::TestModule>();
  // No step has run yet, so Awake must already have set the instance inside AddComponent.
  EXPECT_EQ(GameLogic::TestModule::Instance(), first);
  auto* second = GameObject::Create("Second")->AddComponent<GameLogic::TestModule>();
  EXPECT_EQ(GameLogic::TestModule::Instance(), second);
  Engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(GameLogic::TestModule::Instance(), nullptr) << "it does not fall back to the first";
  // This case has no camera, and the first module is still alive, so it handles the key although
  // Instance() is empty.
  Input::SetKey(KeyCode::UpArrow, true);
  tw.Step();
  EXPECT_TRUE(tw.log().Contains(LogType::Warning, "no main camera"));
}

// --- TruckRoadTest -----------------------------------------------------------------------------

class TruckRoadTestTest : public TestComponentsTest {
 protected:
  // Both objects exist before a case makes its tester, which looks for the end object in Awake and
  // for the manager in Start.
  TruckRoadTestTest() {
    GameObject::Create("TruckRoadManager")->AddComponent<GameLogic::TruckRoadManager>();
    GameObject::Create("测试车速")->transform()->SetPosition({0, 0, 0});
  }
  GameLogic::TruckRoadTest* MakeTester(Engine::Vector3 at, bool withTruck = true) {
    // The truck is put under the root before the tester is added, because Awake runs on adding and
    // searches the children only then. The label can come later, as only Update uses it.
    GameObject* root = GameObject::Create("Tester");
    root->transform()->SetPosition(at);
    if (withTruck)
      GameLogic::TruckTest::MakeTruck("Truck", at)->transform()->SetParent(root->transform(), true);
    auto* tester = root->AddComponent<GameLogic::TruckRoadTest>();
    tester->render = GameObject::Create("Label")->AddComponent<Engine::TextMesh>();
    return tester;
  }
};

TEST_F(TruckRoadTestTest, SecondTruckShowsOneThenLeavesAtTheEnd) {
  // Enters first and takes index 0, which leaves index 1 for the tester's truck.
  auto* ahead = GameLogic::TruckTest::MakeTruck("Ahead", {0, 0, -5});
  GameLogic::TruckRoadManager::GetInstance()->EnterRoad("Test", ahead,
                                                        GameObject::Find("测试车速")->transform());
  auto* tester = MakeTester({0, 0, -10});
  tw.Step();
  ASSERT_NE(tester->road.Get(), nullptr);
  EXPECT_EQ(tester->road->trucks.size(), 2u);
  EXPECT_EQ(tester->render->text, "1");
  EXPECT_EQ(tester->gps->name(), "Truck");

  // Moving the tester's object is enough, since Update measures the distance from it.
  tester->transform()->SetPosition({0, 0, -0.05f});  // within 0.1 of the end
  tw.Step();
  EXPECT_FALSE(tester->gameObject()->activeSelf());
  ASSERT_EQ(tester->road->trucks.size(), 1u);
  EXPECT_EQ(tester->road->trucks[0].Get(), ahead);
  EXPECT_EQ(tester->render->text, "1") << "no longer listed, the text stays";
}

TEST_F(TruckRoadTestTest, MissingEndOrTruckLogsOneLineAndDoesNothing) {
  // The fixture made this object, so the case has to take it away again.
  Engine::DestroyImmediate(GameObject::Find("测试车速"));
  auto* tester = MakeTester({0, 0, -10});
  // Several frames, to show that the error line is not repeated.
  tw.Step(3);
  EXPECT_EQ(tester->road.Get(), nullptr);
  EXPECT_EQ(tester->render->text, "");
  EXPECT_EQ(tw.log().Count(LogType::Error), 1u);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "no scene object named \"测试车速\""));

  tw.log().Clear();
  // With the end object back, the truck is all that is absent. The first tester stays idle because
  // its Start is already over, so the single error line below is the new tester's.
  GameObject::Create("测试车速");
  auto* lonely = MakeTester({0, 0, -10}, false);
  tw.Step(3);
  EXPECT_EQ(lonely->road.Get(), nullptr);
  EXPECT_EQ(tw.log().Count(LogType::Error), 1u);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "no truck"));
}

}  // namespace
