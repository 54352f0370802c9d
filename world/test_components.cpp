/*
 * Acts from the engine's frame callbacks: keys and on-screen buttons lead to preference dumps or
 * to time-scale and camera changes, a timer spawns copies, and a truck's place on a road is shown
 * as text. The preference component sets its dump path in Start, and its keys and buttons share
 * one pair of read and save helpers that turn exceptions into log lines. The road component looks
 * up its objects in Awake, joins the road in Start, and its Update stays idle unless that
 * succeeded.
 */
#include "world/test_components.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "persistence/orvo_prefs.h"
#include "persistence/prefs_dump_data.h"
#include "persistence/prefs_restore.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/gui.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "world/truck_road_manager.h"

using Engine::Input;
using Engine::KeyCode;
using Engine::Log;

// --- Test --------------------------------------------------------------------------------------

void Test::Start() {
  Engine::PlayerPrefs::SetFloat("FKey1", 111.5f);
  Engine::PlayerPrefs::SetInt("IKey1", 99);
  path = (std::filesystem::path(Engine::Application::streamingAssetsPath()) / "Test/Save/Data.dat").string();
}

void Test::Update() {
  // Only the first key that went down this frame acts.
  if (Input::GetKeyDown(KeyCode::V)) {
    SaveDump();
  } else if (Input::GetKeyDown(KeyCode::D)) {
    Orvo::OrvoPrefs::DeleteAll();
    Log::Error("清除所有数据");
  } else if (Input::GetKeyDown(KeyCode::P)) {
    // Unlike the load button, this does not clear the store first, so keys absent from the dump
    // keep their values.
    ProcessSaveFile();
    Log::Error("重新读取数据");
  }
}

void Test::LateUpdate() {
  if (Engine::Gui::Button({50, 550, 150, 35}, "读档按钮")) {
    // The dump is read before the store is cleared, so a dump that does not read loses nothing.
    if (auto pairs = ReadDump()) {
      Orvo::OrvoPrefs::DeleteAll();
      PrefsRestore::WritePairs(*pairs);
    }
  }
  // Each Button call both shows its button and reports the click, so the three stand in separate
  // ifs; an else chain would drop the later buttons in a frame with a click.
  if (Engine::Gui::Button({50, 650, 150, 35}, "清除按钮")) Orvo::OrvoPrefs::DeleteAll();
  if (Engine::Gui::Button({50, 750, 150, 35}, "保存按钮")) SaveDump();
}

void Test::ProcessSaveFile() {
  if (auto pairs = ReadDump()) PrefsRestore::WritePairs(*pairs);
}

std::optional<std::vector<PlayerPrefPair>> Test::ReadDump() const {
  Log::Error("ProcessSaveFile ............................................");
  try {
    // Callers test the optional, not the vector, so a dump that reads but holds no pairs still
    // counts as read, and the load button then leaves the store empty.
    return PrefsDumpData::LoadData(path);
  } catch (const std::exception& e) {
    Log::Error(std::string("Test: the preference dump does not read, nothing is restored: ") + e.what());
    return std::nullopt;
  }
}

void Test::SaveDump() const {
  try {
    PrefsDumpData::SaveData(path);
  } catch (const std::exception& e) {
    Log::Error(std::string("Test: the preference dump could not be written: ") + e.what());
    return;
  }
  Log::Error("保存数据");
}

// --- TestSpawnTruck ----------------------------------------------------------------------------

void TestSpawnTruck::Update() {
  _timer -= Engine::Time::deltaTime();
  // The overshoot is dropped, not carried over: with SpawnTime 0.5 and frames of 0.2 s the timer
  // goes 0.3, 0.1, -0.1, so copies come 0.6 s apart. A frame longer than SpawnTime still spawns
  // just one.
  if (_timer < 0.0f) {
    _timer = SpawnTime;
    SpawnTruck();
  }
}

void TestSpawnTruck::SpawnTruck() {
  Engine::GameObject* original = Truck.Get();
  if (!original) {
    if (!reported_) Log::Error("TestSpawnTruck on " + name() + ": no Truck template is set; nothing spawns");
    reported_ = true;
    return;
  }
  // The template may be kept inactive in the scene, and the copy is switched on here so that it
  // does not stay hidden with it.
  Engine::Instantiate(original)->SetActive(true);
}

namespace GameLogic {

// --- TestModule --------------------------------------------------------------------------------

void TestModule::Awake() {
  instance_ = this;
}

void TestModule::Update() {
  TimeScaleShortcut();
  CameraSizeShortcut();
}

void TestModule::TimeScaleShortcut() {
  if (Input::GetKeyDown(KeyCode::LeftArrow))
    Engine::Time::SetTimeScale(Engine::Mathf::Clamp(Engine::Time::timeScale() - 0.5f, 0.0f, 10.0f));
  // Tested after the left key and not as its alternative: with both down at scale 10, the result
  // is 9.5 and then 10 again.
  if (Input::GetKeyDown(KeyCode::RightArrow))
    Engine::Time::SetTimeScale(Engine::Mathf::Clamp(Engine::Time::timeScale() + 0.5f, 0.0f, 10.0f));
}

void TestModule::CameraSizeShortcut() {
  bool up = Input::GetKeyDown(KeyCode::UpArrow);
  bool down = Input::GetKeyDown(KeyCode::DownArrow);
  // The camera is looked up only on a key press, so a scene without one does not log the warning
  // every frame.
  if (!up && !down) return;
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) {
    Log::Warning("TestModule: no main camera to resize");
    return;
  }
  if (up) camera->orthographicSize = Engine::Mathf::Clamp(camera->orthographicSize + 1.0f, 10.0f, 100.0f);
  // The clamp applies to the result, so a size set outside the range comes back in one press: 5 -
  // 1 = 4 becomes 10.
  if (down) camera->orthographicSize = Engine::Mathf::Clamp(camera->orthographicSize - 1.0f, 10.0f, 100.0f);
}

// --- TruckRoadTest -----------------------------------------------------------------------------

namespace {

Engine::Transform* FindEnd() {
  Engine::GameObject* g = Engine::GameObject::Find(TruckRoadTest::kEndName);
  return g ? g->transform() : nullptr;
}

}  // namespace

void TruckRoadTest::Awake() {
  gps = gameObject()->GetComponentInChildren<TruckControl>(true);
  end = FindEnd();
}

void TruckRoadTest::Start() {
  // Objects of later scene roots wake after this one; look once more before giving up.
  if (!end) end = FindEnd();
  if (!end) {
    Log::Error(std::string("TruckRoadTest on ") + name() + ": no scene object named \"" + kEndName +
               "\"; the test road is not used");
    return;
  }
  if (!gps) {
    Log::Error("TruckRoadTest on " + name() +
               ": no truck (GameLogic.TruckControl) under it; the test road is not used");
    return;
  }
  TruckRoadManager* manager = TruckRoadManager::GetInstance();  // logs when there is none
  if (!manager) return;
  road = manager->EnterRoad(kRoadName, gps.Get(), end.Get());
  // Each early return above leaves ready_ false, which keeps Update from running on a half-found
  // setup.
  ready_ = road.Get() != nullptr;
}

void TruckRoadTest::Update() {
  if (!ready_) return;
  TruckRoad* current = road.Get();
  Engine::Transform* target = end.Get();
  if (!current || !target) return;
  // The distance is taken from this component's own object, not from the truck in gps.
  if (Engine::Vector3::Distance(transform()->position(), target->position()) < 0.1f) {
    if (TruckRoadManager* manager = TruckRoadManager::GetInstance()) manager->ExitRoad(kRoadName, gps.Get());
    // Deactivating stops later updates, so the road is left once, but the rest of this call still
    // runs.
    gameObject()->SetActive(false);
  }
  // After the exit the truck is no longer listed, and the text keeps its last index.
  const auto& trucks = current->trucks;
  auto at = std::find(trucks.begin(), trucks.end(), gps);
  if (at == trucks.end()) return;
  // The index counts from 0, so a truck with one ahead of it shows "1".
  if (Engine::TextMesh* text = render.Get()) text->text = std::to_string(at - trucks.begin());
}

}  // namespace GameLogic
