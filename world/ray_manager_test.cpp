/*
 * Drives RayManager with simulated fingers and checks which handlers a tap reaches and which log
 * lines it leaves. The fixture writes the manager's template to a resource folder, sets up a
 * camera looking straight down and places boxes on the screen centre's ray; Tap then plays a whole
 * touch frame by frame, and handlers made by Record note purpose and object name in calls. A
 * second fixture adds a canvas with one panel over the same spot. The manager is created by the
 * first Manager() or Record call, so the camera has to be in place by then.
 */
#include "world/ray_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "world/register_world_taps.h"

namespace {

using Engine::GameObject;
using Engine::Input;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

constexpr double kStep = 1.0 / 64.0;  // sums of these are exact in float
const Vector2 kCentre{540, 960};      // the middle of the default 1080 x 1920 screen

class RayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWorldTaps(world.registry());
    game = world.dataFolder() / "game";
    std::filesystem::create_directories(game / "Resources" / "Prefab");
    WritePrefab(R"({"name": "RayManager", "components": [{"type": "RayManager"}]})");
    // Must come before a test asks for the instance, since RayManager::Instance loads its template
    // through Resources.
    Engine::Resources::SetRoot(game);
    MakeCamera();
  }
  void WritePrefab(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the loaded assets are dropped.
    std::ofstream(game / "Resources" / "Prefab" / "RayManager.prefab") << text;
    // Without it a rewritten template could still be answered from the earlier load.
    Engine::Resources::UnloadUnusedAssets();
  }
  // An orthographic camera 100 above the origin looking straight down; the screen centre's
  // ray runs down the y axis.
  Engine::Camera* MakeCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    // Camera::main() goes by this tag; tests retag the old camera when a new one has to take over.
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 100, 0});
    go->transform()->SetEulerAngles({90, 0, 0});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    return camera;
  }
  // A unit box at (0, y, 0), on the centre's ray.
  Engine::BoxCollider* Box(const std::string& name, float y, Vector3 size = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0, y, 0});
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->size = size;
    return box;
  }
  RayManager* Manager() {
    RayManager* manager = RayManager::Instance();
    EXPECT_NE(manager, nullptr);
    return manager;
  }
  // Registers a handler that records the names it is called with.
  void Record(const std::string& name, const std::string& usedFor = "test") {
    // calls receives purpose and name, such as "test:High"; a null transform is noted as "-".
    Manager()->Register(name, usedFor, [this, usedFor](Transform* t) {
      calls.push_back(usedFor + ":" + (t != nullptr ? t->name() : "-"));
    });
  }
  // Finger 0 down at from, `moves` moving frames ending at to, then lifted.
  void Tap(Vector2 from, Vector2 to, int moves = 0, int stillFrames = 0) {
    Input::FingerDown(0, from);
    // The touch reports Began in this frame, where the manager stores its position and sets its
    // time to 0.
    world.Step(1, kStep);
    world.Step(stillFrames, kStep);
    for (int i = 1; i <= moves; ++i) {
      // With moves = 32 the last p equals the end point, and the 32 moving frames add 32 / 64 =
      // 0.5 s.
      Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
      Input::FingerMove(0, p);
      world.Step(1, kStep);
    }
    if (moves == 0) Input::FingerMove(0, to);
    Input::FingerUp(0);
    // The touch reports Ended in this frame, and handlers run within it.
    world.Step(1, kStep);
    world.Step(1, kStep);  // the touch leaves the list
  }
  // Error lines of dispatched taps.
  int HitLines() {
    int n = 0;
    // Dispatch logs one such line for each tap that finds a registered collider, whether or not a
    // handler ran.
    for (const std::string& text : world.log().Texts(Engine::LogType::Error))
      n += text.starts_with("Hit ------ $");
    return n;
  }

  Engine::TestWorld world;
  std::filesystem::path game;
  std::vector<std::string> calls;
};

TEST_F(RayManagerTest, TapLimitsAreInclusive) {
  struct Case {
    Vector2 end;
    int moves;
    bool tap;
    const char* what;
  };
  // Each limit is met exactly and then just exceeded: 3 px passes and 3.01 px does not; 32 moving
  // frames of 1/64 s pass and 33 do not.
  const Case cases[] = {
      {{543, 960}, 32, true, "3 px after 0.5 s of moving"},
      {{543.01f, 960}, 32, false, "3.01 px"},
      {{541, 960}, 33, false, "0.515625 s of moving"},
      {{540, 963}, 1, true, "3 px upwards in one moving frame"},
  };
  Box("Truck", 0);
  Record("Truck");
  for (const Case& c : cases) {
    calls.clear();
    Tap(kCentre, c.end, c.moves);
    EXPECT_EQ(calls.size(), c.tap ? 1u : 0u) << c.what;
  }
}

TEST_F(RayManagerTest, StationaryFramesAddNoTime) {
  Box("Truck", 0);
  Record("Truck");
  // 128 / 64 = 2 s is four times the limit, yet TapTest adds time only in the Moved phase.
  Tap(kCentre, kCentre, 0, 128);  // held still 2 s
  EXPECT_EQ(calls, std::vector<std::string>{"test:Truck"});
}

TEST_F(RayManagerTest, WillAnswerClickTakesDistanceAndTime) {
  RayManager* m = Manager();
  EXPECT_TRUE(m->WillAnswerClick({0, 0, 0}, 0.5f, {3, 0, 0}));
  EXPECT_FALSE(m->WillAnswerClick({0, 0, 0}, 0.51f, {3, 0, 0}));
  EXPECT_FALSE(m->WillAnswerClick({0, 0, 0}, 0.0f, {3.01f, 0, 0}));
}

TEST_F(RayManagerTest, HighestBoundsCentreWinsAndUnregisteredHitsDoNotBlock) {
  Box("Low", 10);
  Box("High", 20);
  Box("Unregistered", 50);  // highest and nearest the camera, but without a handler
  Record("Low");
  Record("High");
  Tap(kCentre, kCentre);
  EXPECT_EQ(calls, std::vector<std::string>{"test:High"});
  // One tap gives one line, though two registered boxes were hit.
  EXPECT_EQ(HitLines(), 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Hit ------ $High"));
}

TEST_F(RayManagerTest, HigherCentreFartherFromTheCameraStillWins) {
  // A camera looking along +z: the nearer box sits lower than the farther one.
  Engine::Camera::main()->gameObject()->SetTag("Untagged");
  // The manager is created later, by Record, so its Init already finds this camera as the main
  // one.
  Engine::Camera* side = MakeCamera();
  side->transform()->SetPosition({0, 0, -100});
  side->transform()->SetEulerAngles({0, 0, 0});
  Box("Near", 0)->transform()->SetPosition({0, 0, 0});
  // A unit box centred at y = 0.4 spans -0.1 to 0.9, so the ray at y = 0 still passes through it.
  Box("Far", 0)->transform()->SetPosition({0, 0.4f, 10});
  Record("Near");
  Record("Far");
  Tap(kCentre, kCentre);
  EXPECT_EQ(calls, std::vector<std::string>{"test:Far"});
}

TEST_F(RayManagerTest, EqualHeightsKeepTheEarlierHit) {
  Box("First", 5, {1, 1, 1});
  Box("Second", 5, {2, 1, 2});
  // Registered in reverse, so the result shows that the order of hits decides a tie, not the order
  // of registration.
  Record("Second");
  Record("First");
  Tap(kCentre, kCentre);
  EXPECT_EQ(calls, std::vector<std::string>{"test:First"});
}

TEST_F(RayManagerTest, OnlyTheTenBufferedHitsAreConsidered) {
  // Heights run from 0 to 11. Box11 is the highest and the nearest to the camera, yet Box9 is
  // expected: the buffer ends after ten hits, which here are the first ten boxes created.
  for (int i = 0; i < 12; ++i) {
    Box("Box" + std::to_string(i), static_cast<float>(i));
    Record("Box" + std::to_string(i));
  }
  Tap(kCentre, kCentre);
  EXPECT_EQ(calls, std::vector<std::string>{"test:Box9"});
}

TEST_F(RayManagerTest, EmptiedNameStillWinsAndLogs) {
  Box("Low", 0);
  Box("High", 10);
  Record("Low");
  Record("High");
  // The purpose goes but the name's empty map stays, so High is still chosen and Low gets nothing.
  Manager()->Unregister("High", "test");
  EXPECT_TRUE(Manager()->Has("High"));
  Tap(kCentre, kCentre);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(world.log().Contains("Hit ------ $High"));
}

TEST_F(RayManagerTest, RegistrationRulesAndTheirLines) {
  RayManager* m = Manager();
  int first = 0;
  int second = 0;
  m->Register("Truck", "sell", [&](Transform*) { ++first; });
  // Refused: the first handler stays, as the two counts at the end show.
  m->Register("Truck", "sell", [&](Transform*) { ++second; });
  EXPECT_TRUE(world.log().Contains("func Register -> Truck - sell same handler exist !"));
  m->Unregister("Truck", "buy");
  EXPECT_TRUE(world.log().Contains("RayManager > Unregister > Unregister fail Used For buy"));
  size_t lines = world.log().Lines().size();
  m->Unregister("Nobody", "sell");  // no map: nothing, not even a line
  EXPECT_EQ(world.log().Lines().size(), lines);
  EXPECT_FALSE(m->Has("Nobody"));
  // Called directly, without a tap; the null transform is simply passed on.
  m->CallBack("Truck", nullptr);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(RayManagerTest, TwoPurposesBothGetTheSameTransform) {
  Transform* truck = Box("Truck", 0)->transform();
  std::vector<Transform*> got;
  Manager()->Register("Truck", "sell", [&](Transform* t) { got.push_back(t); });
  Manager()->Register("Truck", "info", [&](Transform* t) { got.push_back(t); });
  Tap(kCentre, kCentre);
  EXPECT_EQ(got, (std::vector<Transform*>{truck, truck}));
}

TEST_F(RayManagerTest, EnableOffDispatchesAndTracksNothing) {
  Box("Truck", 0);
  Record("Truck");
  Manager()->enable = false;
  Input::FingerDown(0, kCentre);
  // Began falls into this frame while the manager is disabled, so TapTest clears beganSeen_ for
  // the index.
  world.Step(1, kStep);
  Manager()->enable = true;  // the beginning went unwatched: its end is no tap
  Input::FingerUp(0);
  world.Step(2, kStep);
  EXPECT_TRUE(calls.empty());
  Manager()->enable = false;
  Tap(kCentre, kCentre);
  EXPECT_TRUE(calls.empty());
  Manager()->enable = true;
  // Shows that the disabled period leaves no lasting mark on the index.
  Tap(kCentre, kCentre);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RayManagerTest, TouchesFromIndexOneHundredAreIgnored) {
  Box("Truck", 0);
  Record("Truck");
  for (int finger = 0; finger < 150; ++finger) Input::FingerDown(finger, {0, 0});
  // Finger 120 sits on the truck; only indices below 100 are tracked.
  Input::FingerMove(120, kCentre);
  world.Step(1, kStep);
  Input::FingerUp(120);
  world.Step(2, kStep);
  EXPECT_TRUE(calls.empty());
  Input::FingerMove(50, kCentre);
  // Fingers lifted in the corner where they went down do count as taps, but the corner's ray
  // misses the truck, so no handler runs and no hit line appears.
  for (int finger = 0; finger < 150; ++finger) Input::FingerUp(finger);
  world.Step(2, kStep);
  // Finger 50 went down at (0, 0) and was moved onto the truck: too far for a tap.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(HitLines(), 0);
}

TEST_F(RayManagerTest, HandlersThatRegisterUnregisterOrThrowLeaveTheMapsWhole) {
  Box("Truck", 0);
  RayManager* m = Manager();
  std::vector<std::string> order;
  m->Register("Truck", "a", [&](Transform*) {
    order.push_back("a");
    // b is already in the walk's copy, whose shared handle keeps it alive, so it still runs this
    // time.
    m->Unregister("Truck", "b");
    // Joins the map behind d and is first called by the next tap.
    m->Register("Truck", "c", [&](Transform*) { order.push_back("c"); });
    m->Register("Other", "x", [](Transform*) {});
  });
  m->Register("Truck", "b", [&](Transform*) {
    order.push_back("b");
    throw Engine::ArgumentError("bad truck");
  });
  m->Register("Truck", "d", [&](Transform*) { order.push_back("d"); });
  Tap(kCentre, kCentre);
  // The walk ran over the handlers as they were when it began; the throw was logged.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_TRUE(world.log().Contains("bad truck"));
  order.clear();
  // On this second run a's Unregister finds no b and its Register of c is refused, each with an
  // error line, so c is present only once.
  Tap(kCentre, kCentre);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "c"}));
  EXPECT_TRUE(m->Has("Other"));
}

TEST_F(RayManagerTest, RealTimeCountsWhenTheGameClockStops) {
  Box("Truck", 0);
  Record("Truck");
  // If scaled time were counted, the total would stay 0 and the first tap below would be answered.
  Engine::Time::SetTimeScale(0);
  Tap(kCentre, {541, 960}, 40);  // 0.625 s of real moving time
  EXPECT_TRUE(calls.empty());
  // 8 / 64 = 0.125 s, within the limit.
  Tap(kCentre, {541, 960}, 8);
  EXPECT_EQ(calls.size(), 1u);
  Engine::Time::SetTimeScale(1);
}

TEST_F(RayManagerTest, SceneLoadDropsTheInstanceAndItsHandlers) {
  Record("Truck");
  Engine::Ref<RayManager> before = Manager();
  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "Next");
  world.Step(1, kStep);
  MakeCamera();
  EXPECT_EQ(before.Get(), nullptr);
  RayManager* after = Manager();
  ASSERT_NE(after, nullptr);
  // Handlers are held by the instance, so whoever registered with the old one has to register
  // again.
  EXPECT_FALSE(after->Has("Truck"));
}

TEST_F(RayManagerTest, InitKeepsTheHandlersAndRetakesTheCamera) {
  Box("Truck", 0);
  RayManager* m = Manager();
  Record("Truck");
  Engine::Camera* first = m->camera();
  // Leaves the second camera as the only one with the main tag.
  first->gameObject()->SetTag("Untagged");
  Engine::Camera* second = MakeCamera();
  // Without this call the manager would go on casting from first, which is still alive.
  m->Init();
  EXPECT_EQ(m->camera(), second);
  EXPECT_TRUE(m->Has("Truck"));
  Tap(kCentre, kCentre);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RayManagerTest, NoLiveCameraCastsNothing) {
  Box("Truck", 0);
  RayManager* m = Manager();
  Record("Truck");
  // The manager keeps the reference taken in Init and does not look for a camera at each tap, so
  // Dispatch returns before casting.
  Engine::Destroy(m->camera()->gameObject());
  Tap(kCentre, kCentre);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(HitLines(), 0);
}

TEST_F(RayManagerTest, MissingTemplateOrComponentGivesNullAndTriesAgain) {
  std::filesystem::remove(game / "Resources" / "Prefab" / "RayManager.prefab");
  Engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(RayManager::Instance(), nullptr);
  EXPECT_TRUE(world.log().Contains("Prefab/RayManager"));
  WritePrefab(R"({"name": "RayManager"})");
  // This time an object is created, found to lack the component and destroyed again.
  EXPECT_EQ(RayManager::Instance(), nullptr);
  WritePrefab(R"({"name": "RayManager", "components": [{"type": "RayManager"}]})");
  EXPECT_NE(RayManager::Instance(), nullptr);
}

// An event system and a mode-0 canvas with one 200 x 200 element centred on the screen.
class RayManagerOverInterfaceTest : public RayManagerTest {
 protected:
  void SetUp() override {
    RayManagerTest::SetUp();
    // The position in the list is the layer number, which makes UI layer 5 and WorldUI layer 8.
    Engine::LayerMask::SetLayerNames(
        {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "WorldUI"});
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    world.Step(1, kStep);  // the canvas takes the screen
    panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    // Around the centre this covers x 440 to 640 and y 860 to 1060, so the tests' taps land on it.
    panel->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 200});
    panel->AddComponent<Engine::Image>();
    panel->transform()->SetPosition({kCentre.x, kCentre.y, 0});
    Box("Truck", 0);
    Record("Truck");
  }
  GameObject* panel = nullptr;
};

TEST_F(RayManagerOverInterfaceTest, NoTapThroughUiOrWorldUiElements) {
  struct Case {
    const char* layer;
    size_t taps;
  };
  // An element on any other layer, such as Default, does not hold the tap back.
  const Case cases[] = {{"UI", 0}, {"WorldUI", 0}, {"Default", 1}};
  for (const Case& c : cases) {
    calls.clear();
    panel->SetLayer(Engine::LayerMask::NameToLayer(c.layer));
    Tap(kCentre, kCentre);
    EXPECT_EQ(calls.size(), c.taps) << c.layer;
  }
}

TEST_F(RayManagerOverInterfaceTest, TouchBegunOverTheInterfaceIsNoTapWhenItEndsOutside) {
  panel->SetLayer(Engine::LayerMask::NameToLayer("UI"));
  Input::FingerDown(0, kCentre);
  // The pointer is over the panel in this frame, so the touch's start is marked as unwatched.
  world.Step(1, kStep);
  panel->SetActive(false);  // the interface goes away under the finger
  world.Step(1, kStep);
  Input::FingerUp(0);
  world.Step(2, kStep);
  EXPECT_TRUE(calls.empty());
  Tap(kCentre, kCentre);  // a new touch at the same index is watched again
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
