// Plays the sample game's development scene headless on a copy of the game folder (the
// preference dump it writes lands under the game's streaming assets): its input script saves,
// clears and restores the preferences with V, D and P, presses V with D, steps the time scale
// and the camera size with the arrows, releases the space key (a second push of the ball), and
// clicks the three on-screen buttons; one truck runs the test road behind a parked one while a
// spawner copies its template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/player_prefs_ext.h"
#include "persistence/prefs_dump_data.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "runner/runner.h"
#include "world/test_components.h"
#include "world/truck_road.h"

namespace {

namespace fs = std::filesystem;

struct Seen {
  float timeScale = 0.0f;
  float cameraSize = 0.0f;
  bool module = false;
  bool skipAllGuide = false;
  int spawned = 0;
  std::string parkedLabel;
  std::string runnerLabel;
  bool runnerActive = false;
  size_t onRoad = 0;
  std::vector<std::string> keys;
  std::vector<Engine::Vector3> pushes;
};

class DebugSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = tw.dataFolder() / "game";
    fs::copy(Engine::TestWorld::SourceDir() / "game", game_, fs::copy_options::recursive);
    // A dump left by a run on the source folder itself does not count.
    fs::remove_all(game_ / "StreamingAssets" / "Test");
  }
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
    Engine::Time::SetTimeScale(1.0f);
  }
  Seen RunFor(double seconds) {
    Seen seen;
    Runner::RunOptions options;
    options.gameFolder = game_;
    options.dataDir = tw.dataFolder() / "data";
    options.frames = static_cast<int64_t>(seconds * 60.0);
    options.scene = "Debug";
    options.beforeEnd = [&seen] {
      seen.timeScale = Engine::Time::timeScale();
      Engine::Camera* camera = Engine::Camera::main();
      ASSERT_NE(camera, nullptr);
      seen.cameraSize = camera->orthographicSize;
      GameLogic::TestModule* module = GameLogic::TestModule::Instance();
      seen.module = module != nullptr;
      seen.skipAllGuide = module && module->SkipAllGuide;
      for (Engine::Transform* t : Engine::FindObjectsOfType<Engine::Transform>(true)) {
        seen.spawned += t->gameObject()->name() == "DebugTruck(Clone)" && t->gameObject()->activeSelf();
      }
      auto label = [](const char* path) {
        Engine::GameObject* g = Engine::GameObject::Find(path);
        return g ? g->GetComponent<Engine::TextMesh>()->text : std::string("(none)");
      };
      seen.parkedLabel = label("Parked/Label");
      Engine::GameObject* runner = Engine::GameObject::Find("Runner");
      seen.runnerActive = runner != nullptr;
      for (GameLogic::TruckRoadTest* t : Engine::FindObjectsOfType<GameLogic::TruckRoadTest>(true)) {
        if (t->name() == "Runner") seen.runnerLabel = t->render->text;
        if (t->name() == "Parked" && t->road) seen.onRoad = t->road->trucks.size();
      }
      if (Engine::GameObject* ball = Engine::GameObject::Find("Ball")) {
        for (const auto& f : ball->GetComponent<Engine::Rigidbody>()->forces())
          seen.pushes.push_back(f.force);
      }
      for (const PlayerPrefPair& pair : PlayerPrefsExt::GetAll().value_or(std::vector<PlayerPrefPair>{}))
        seen.keys.push_back(pair.Key);
    };
    EXPECT_EQ(Runner::Run(options), 0);
    EXPECT_EQ(tw.log().Count(Engine::LogType::Warning), 0u);
    return seen;
  }
  std::vector<std::string> ErrorLinesOf(const std::vector<std::string>& wanted) {
    std::vector<std::string> lines;
    for (const std::string& text : tw.log().Texts(Engine::LogType::Error)) {
      for (const auto& w : wanted) {
        if (text == w) lines.push_back(w);
      }
    }
    return lines;
  }
  fs::path Dump() const { return game_ / "StreamingAssets" / "Test" / "Save" / "Data.dat"; }

  Engine::TestWorld tw;
  fs::path game_;
};

const std::string kSave = "保存数据";
const std::string kClear = "清除所有数据";
const std::string kLoad = "重新读取数据";
const std::string kHeader = "ProcessSaveFile ............................................";

TEST_F(DebugSceneTest, KeysAndButtonsSaveClearAndRestoreThePreferences) {
  // After V, D, P and V with D (2 s), before the arrows.
  Seen early = RunFor(2.3);
  EXPECT_EQ(ErrorLinesOf({kSave, kClear, kLoad, kHeader}),
            (std::vector<std::string>{kSave, kClear, kHeader, kLoad, kSave}))
      << "V with D only saves";
  EXPECT_EQ(early.keys, (std::vector<std::string>{"FKey1", "IKey1"}));
  ASSERT_TRUE(fs::exists(Dump()));
  EXPECT_FLOAT_EQ(early.timeScale, 1.0f);
  EXPECT_FLOAT_EQ(early.cameraSize, 20.0f);
  EXPECT_TRUE(early.module);
  EXPECT_TRUE(early.skipAllGuide);
  EXPECT_EQ(early.runnerLabel, "1") << "second on the test road, behind the parked truck";
  EXPECT_EQ(early.parkedLabel, "0");
  EXPECT_EQ(early.onRoad, 2u);
  EXPECT_EQ(early.pushes, std::vector<Engine::Vector3>{Engine::Vector3(0, 40, 10)})
      << "pushed on its first frame";

  tw.log().Clear();
  Seen late = RunFor(6.5);
  // Right (1.5), up (21), left then right (1.5), down twice (19).
  EXPECT_FLOAT_EQ(late.timeScale, 1.5f);
  EXPECT_FLOAT_EQ(late.cameraSize, 19.0f);
  // The clear button empties the store, the load button (clicked by its place) restores the dump.
  EXPECT_EQ(late.keys, (std::vector<std::string>{"FKey1", "IKey1"}));
  EXPECT_EQ(ErrorLinesOf({kSave, kClear, kLoad, kHeader}),
            (std::vector<std::string>{kSave, kClear, kHeader, kLoad, kSave, kHeader, kSave}));
  EXPECT_EQ(PrefsDumpData::LoadData(Dump().string()).size(), 2u);
  EXPECT_FALSE(late.runnerActive) << "the running truck reached the end and left the road";
  EXPECT_EQ(late.onRoad, 1u);
  EXPECT_EQ(late.parkedLabel, "0");
  EXPECT_EQ(late.pushes.size(), 2u) << "and again when the space key is released";
  // One copy on the first frame, then every 0.5 s of game time (a while at 1.5 times speed).
  EXPECT_GE(late.spawned, 14);
  EXPECT_LE(late.spawned, 20);
}

}  // namespace
