// Components of development scenes: the preference-dump exerciser `Test`, the truck spawner,
// GameLogic::TestModule (debug switches scripts read, time-scale and camera-size shortcuts),
// and GameLogic::TruckRoadTest (one truck on a test road showing its queue place); AddForce
// is in add_force.h. The host never creates them; they act only when a scene holds them. Main
// thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "persistence/player_pref_pair.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/math/vector3.h"
#include "platform/render/text_mesh.h"
#include "world/truck_control.h"
#include "world/truck_road.h"

// Saves every preference to a dump file, clears the store and restores it, from the keys V, D
// and P and three on-screen buttons.
class Test final : public Engine::Component {
 public:
  Test() = default;

  // The streaming-assets path combined with "Test/Save/Data.dat" (set on the first frame).
  std::string path;

  // Restores the dump's pairs into the store. A missing or damaged dump is logged and nothing
  // is restored.
  void ProcessSaveFile();

  void Start() override;
  void Update() override;
  // The on-screen buttons; the interface pass runs after the frame's updates.
  void LateUpdate() override;

 private:
  // The dump's pairs, after the header line; none (logged) when the dump does not read.
  std::optional<std::vector<PlayerPrefPair>> ReadDump() const;
  void SaveDump() const;
};

// Spawns an active copy of the `Truck` template every `SpawnTime` seconds of game time, the
// first on the first frame.
class TestSpawnTruck final : public Engine::Component {
 public:
  TestSpawnTruck() = default;

  Engine::Ref<Engine::GameObject> Truck;
  float SpawnTime = 0.5f;
  float _timer = 0.0f;

  // One active copy of Truck; without a template, one error line for the component's life.
  void SpawnTruck();
  void Update() override;

 private:
  bool reported_ = false;
};

namespace GameLogic {

// Debug switches the scripts read (the host only keeps them), and the arrow-key shortcuts:
// left and right step the time scale by 0.5 within [0, 10], up and down the main camera's
// orthographic size by 1 within [10, 100].
class TestModule final : public Engine::Component {
 public:
  TestModule() = default;

  bool SkipAllGuide = false;
  bool TestCurrency = false;
  bool SkipForceGuide = false;
  bool SkipUnlockGuide = false;
  bool SpeedUp = false;

  // The last module created; absent once that one is destroyed.
  static TestModule* Instance() { return instance_.Get(); }

  void Awake() override;
  void Update() override;

 private:
  void TimeScaleShortcut();
  void CameraSizeShortcut();
  static inline Engine::Ref<TestModule> instance_;
};

// Drives the truck under it along the road "Test" to the scene object "测试车速", writing the
// truck's index on the road into `render` each frame; near the end it leaves the road and
// deactivates itself. Without that object, a truck or the road manager it logs one error line
// and does nothing.
class TruckRoadTest final : public Engine::Component {
 public:
  TruckRoadTest() = default;

  Engine::Ref<Engine::TextMesh> render;
  Engine::Ref<TruckRoad> road;
  Engine::Ref<Engine::Transform> end;
  Engine::Ref<TruckControl> gps;

  static constexpr const char* kRoadName = "Test";
  static constexpr const char* kEndName = "测试车速";

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

}  // namespace GameLogic
