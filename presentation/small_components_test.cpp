/*
 * Checks the small presentation components in a TestWorld: the tall-screen adapter on made-up
 * screens, the volume that follows the zoom, the interface camera binder, script access and the
 * picture that covers its parent. The fixture registers the components and puts the screen facts
 * and StopAudio back after each test. Where a component acts on waking or enabling, its object is
 * kept inactive until its references are wired. Several tests first write a value the code would
 * not produce, so that a later check shows whether it was overwritten.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/quality_settings.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "presentation/audio_3d_source.h"
#include "presentation/game_setting_camera.h"
#include "presentation/image_match.h"
#include "presentation/presentation_bindings.h"
#include "presentation/quality_util.h"
#include "presentation/register_presentation.h"
#include "presentation/ui_adapter.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterPlatformUi(world.registry());
    Engine::RegisterPlatformAudio(world.registry());
    Engine::RegisterPlatformCamera(world.registry());
    RegisterPresentation(world.registry());
    // The application facts are global, so a made-up screen would leak into later tests if
    // TearDown did not restore this copy.
    saved = Engine::Application::Facts();
  }
  void TearDown() override {
    Engine::Application::SetFacts(saved);
    // A static flag outlives the world; left true, it would keep Update from setting the volume in
    // later tests.
    Orvo::Audio3DSource::StopAudio = false;
  }
  void Screen(Engine::RuntimePlatform platform, int width, int height) {
    // Starts from the saved facts, so an earlier Screen call leaves nothing behind.
    Engine::ApplicationFacts facts = saved;
    facts.SetPlatform(platform);
    facts.screenWidth = width;
    facts.screenHeight = height;
    Engine::Application::SetFacts(facts);
  }
  RectTransform* Rect(const char* name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<RectTransform>();
  }

  Engine::TestWorld world;
  Engine::ApplicationFacts saved;
};

struct Layout {
  Vector2 safeMin, safeMax, topMin, bottomMax;
};

// An adapter over a full-screen reference, inactive until the screen is set.
struct AdapterScene {
  UIAdapter* adapter;
  RectTransform* safe;
  RectTransform* top;
  RectTransform* bottom;
};

AdapterScene MakeAdapter(PresentationTest& t) {
  GameObject* root = GameObject::Create("Root");
  // On an active object OnEnable would run before the references below are wired. SetActive(true)
  // in a test is what triggers AdaptNow.
  root->SetActive(false);
  auto* self = root->AddComponent<RectTransform>();
  self->SetAnchorMin({0, 0});
  self->SetAnchorMax({1, 1});
  auto child = [&](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go->AddComponent<RectTransform>();
  };
  AdapterScene s;
  s.safe = child("SafeArea");
  s.top = child("Top");
  s.bottom = child("Bottom");
  s.adapter = root->AddComponent<UIAdapter>();
  s.adapter->self = self;
  s.adapter->safeArea = s.safe;
  s.adapter->top = s.top->gameObject()->AddComponent<Engine::Image>();
  s.adapter->bottom = s.bottom->gameObject()->AddComponent<Engine::Image>();
  return s;
}

TEST_F(PresentationTest, AdapterReservesBandsOnTallScreensOfTheRightPlatforms) {
  using P = Engine::RuntimePlatform;
  struct Case {
    P platform;
    int width, height;
    bool adaptInAndroid, adaptEditor;
    bool adapts;
  };
  // LinuxPlayer has both flags on and still does not adapt, since Applies accepts only the
  // platforms it names. 1800 / 1000 equals the limit, and the comparison is strict.
  const Case cases[] = {
      {P::IPhonePlayer, 1080, 2340, false, false, true},   // 2.17
      {P::IPhonePlayer, 1080, 1920, false, false, false},  // 1.78
      {P::IPhonePlayer, 1000, 1800, false, false, false},  // exactly 1.8f in float
      {P::Android, 1080, 2340, false, false, false},      {P::Android, 1080, 2340, true, false, true},
      {P::OSXEditor, 1080, 2340, false, false, true},     {P::WindowsEditor, 1080, 2340, false, false, false},
      {P::WindowsEditor, 1080, 2340, false, true, true},  {P::LinuxPlayer, 1080, 2340, true, true, false},
  };
  for (const Case& c : cases) {
    Screen(c.platform, c.width, c.height);
    // Each case gets a new scene, because an adapted layout stays in the rectangles.
    AdapterScene s = MakeAdapter(*this);
    s.adapter->adaptInAndroid = c.adaptInAndroid;
    s.adapter->adaptEditor = c.adaptEditor;
    s.adapter->gameObject()->SetActive(true);
    std::string what = std::string(Engine::RuntimePlatformName(c.platform)) + " " + std::to_string(c.height);
    if (c.adapts) {
      // The edges are 0 + 0.02 and 1 - 0.04, compared with a tolerance because the float
      // subtraction rounds.
      EXPECT_FLOAT_EQ(s.safe->anchorMin().y, 0.02f) << what;
      EXPECT_FLOAT_EQ(s.safe->anchorMax().y, 0.96f) << what;
      EXPECT_FLOAT_EQ(s.top->anchorMin().y, 0.96f) << what;
      EXPECT_FLOAT_EQ(s.bottom->anchorMax().y, 0.02f) << what;
    } else {
      EXPECT_EQ(s.safe->anchorMin().y, 0.0f) << what;
      EXPECT_EQ(s.safe->anchorMax().y, 1.0f) << what;
      EXPECT_EQ(s.top->anchorMin().y, 1.0f) << what;  // collapsed to the top edge
      EXPECT_EQ(s.bottom->anchorMax().y, 0.0f) << what;
    }
    Engine::DestroyImmediate(s.adapter->gameObject());
  }
}

TEST_F(PresentationTest, AdapterWithoutRatesInsetsByTheHeightAndLeavesTheBands) {
  Screen(Engine::RuntimePlatform::IPhonePlayer, 1080, 2340);
  AdapterScene s = MakeAdapter(*this);
  s.adapter->adaptByRate = false;
  s.adapter->emptyHeight = 30.0f;
  // A mark: the branch without rates returns before the bands are placed, so 0.5 must survive.
  s.top->SetAnchorMin({0.0f, 0.5f});
  s.adapter->gameObject()->SetActive(true);
  EXPECT_EQ(s.safe->offsetMin(), (Vector2{0.0f, 30.0f}));
  EXPECT_EQ(s.safe->offsetMax(), (Vector2{0.0f, -30.0f}));
  EXPECT_EQ(s.top->anchorMin().y, 0.5f);
}

TEST_F(PresentationTest, AdapterRefusesAZeroSideWithItsLine) {
  // In portrait, a width of 0 gives an infinite ratio and a height of 0 gives a ratio of 0; both
  // have to be refused.
  for (auto [w, h] : {std::pair{0, 1920}, std::pair{1080, 0}}) {
    Screen(Engine::RuntimePlatform::IPhonePlayer, w, h);
    AdapterScene s = MakeAdapter(*this);
    s.safe->SetAnchorMin({0.1f, 0.1f});
    s.adapter->gameObject()->SetActive(true);
    EXPECT_EQ(s.safe->anchorMin(), (Vector2{0.1f, 0.1f}));
    // The expected text stops before the ratio, which differs between the two cases.
    EXPECT_TRUE(world.log().Contains(
        Engine::LogType::Error,
        "Resulation error: width:" + std::to_string(w) + ", height:" + std::to_string(h) + ", rate:"));
    Engine::DestroyImmediate(s.adapter->gameObject());
  }
}

TEST_F(PresentationTest, AdapterAdaptsAgainAfterTheDelayFollowingAFocusChange) {
  Screen(Engine::RuntimePlatform::IPhonePlayer, 1080, 2340);
  AdapterScene s = MakeAdapter(*this);
  s.adapter->adaptDelay = 0.5f;
  s.adapter->gameObject()->SetActive(true);
  // Overwrites what OnEnable laid out, so that the delayed run can be seen.
  s.safe->SetAnchorMin({0.3f, 0.3f});
  world.world().SendApplicationFocus(false);
  // 31 steps of 1/64 s make 0.484 s, short of the delay of 0.5 s; two more make 0.516 s. 1/64 is
  // exact in binary, so the sums carry no rounding error.
  world.Step(31, 1.0 / 64.0);
  EXPECT_EQ(s.safe->anchorMin().x, 0.3f);
  world.Step(2, 1.0 / 64.0);
  EXPECT_FLOAT_EQ(s.safe->anchorMin().y, 0.02f);
}

struct VolumeScene {
  Engine::Camera* camera;
  Orvo::Audio3DSource* sound;
  Engine::AudioSource* source;
};

VolumeScene MakeVolume() {
  GameObject* cam = GameObject::Create("Main Camera");
  // Camera::main() depends on this tag to find the camera.
  cam->SetTag("MainCamera");
  VolumeScene v;
  v.camera = cam->AddComponent<Engine::Camera>();
  v.camera->orthographic = true;
  v.camera->orthographicSize = 5.0f;
  GameObject* speaker = GameObject::Create("Speaker");
  // Added before Audio3DSource, whose Awake looks for it on the same object.
  v.source = speaker->AddComponent<Engine::AudioSource>();
  v.sound = speaker->AddComponent<Orvo::Audio3DSource>();
  // Size 5 gives 100 percent and size 10 gives 50 percent.
  v.sound->高度关系图 = Engine::AnimationCurve({{5.0f, 100.0f, 0.0f, 0.0f}, {10.0f, 50.0f, 0.0f, 0.0f}});
  return v;
}

TEST_F(PresentationTest, VolumeFollowsTheZoomAndWritesOnlyOnChange) {
  VolumeScene v = MakeVolume();
  world.Step();
  EXPECT_EQ(v.source->volume(), 1.0f);
  v.camera->orthographicSize = 10.0f;
  world.Step();
  EXPECT_EQ(v.source->volume(), 0.5f);
  v.source->SetVolume(0.9f);  // an unchanged size writes nothing
  world.Step();
  EXPECT_EQ(v.source->volume(), 0.9f);
  Orvo::Audio3DSource::StopAudio = true;
  // Size 5 would give 1.0, but Update returns early while StopAudio is set, so 0.9 stays until
  // SetCurrVolume is called.
  v.camera->orthographicSize = 5.0f;
  world.Step();
  EXPECT_EQ(v.source->volume(), 0.9f);
  v.sound->SetCurrVolume();  // applies also while stopped
  EXPECT_EQ(v.source->volume(), 1.0f);
}

TEST_F(PresentationTest, SettingCameraTakesTheInterfaceCameraWhenThereIsOne) {
  GameObject* withCamera = GameObject::Create("UICamera");
  auto* uiCamera = withCamera->AddComponent<Engine::Camera>();
  GameObject* canvasObject = GameObject::Create("Canvas");
  // Holds Awake back until SetActive(true), when the canvas is in place.
  canvasObject->SetActive(false);
  auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
  canvasObject->AddComponent<GameSettingCamera>();
  canvasObject->SetActive(true);
  EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);

  // With the camera's object gone, the lookup by name finds nothing and the second canvas keeps
  // its null camera.
  Engine::DestroyImmediate(withCamera);
  GameObject* other = GameObject::Create("Canvas2");
  other->SetActive(false);
  auto* kept = other->AddComponent<Engine::Canvas>();
  other->AddComponent<GameSettingCamera>();
  other->SetActive(true);
  EXPECT_EQ(kept->worldCamera.Get(), nullptr);
}

TEST_F(PresentationTest, ScriptsReachTheQualitySwitchAndTheVolume) {
  VolumeScene v = MakeVolume();
  Engine::ScriptRegistry registry;
  Engine::RegisterEngineBindings(registry);
  RegisterPresentationBindings(registry);
  auto engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  // The script assigns a plain property; the binding has to pass the number on to the static
  // setter.
  engine->Eval<void>("host.Orvo.QualityUtil.resolutionScalingFixedDPIFactor = 0.75;", "test");
  EXPECT_EQ(Engine::QualitySettings::resolutionScalingFixedDPIFactor(), 0.75f);
  // Both keys hold 20, so size 5, which lies between them, gives 20 percent whatever the order of
  // the keys. StopAudio is turned on first to show that a direct call ignores it.
  engine->Eval<void>(
      "var s = host.Engine.GameObject.Find('Speaker').GetComponent('Orvo.Audio3DSource');"
      "var c = new host.Engine.AnimationCurve();"
      "c.keys = [new host.Engine.Keyframe(100, 20), new host.Engine.Keyframe(0, 20)];"
      "s.高度关系图 = c; host.Orvo.Audio3DSource.StopAudio = true; s.SetCurrVolume();",
      "test");
  EXPECT_FLOAT_EQ(v.source->volume(), 0.2f);
  EXPECT_TRUE(Orvo::Audio3DSource::StopAudio);
  // Read back through a script, the assigned curve still has its two keys.
  EXPECT_EQ(engine->Eval<double>("host.Engine.GameObject.Find('Speaker').GetComponent('Orvo.Audio3DSource')"
                                 ".高度关系图.length",
                                 "test"),
            2.0);
}

TEST_F(PresentationTest, ImageMatchCoversItsParentKeepingTheTextureProportions) {
  struct Case {
    int width, height;
    Vector2 size;
  };
  // The parent is 100x100. The 3:2 texture shows that the proportion is computed in float: an
  // integer division would give 1 and a size of 100x100 instead of 150x100.
  const Case cases[] = {{200, 100, {200, 100}}, {100, 200, {100, 200}}, {300, 200, {150, 100}}};
  for (const Case& c : cases) {
    RectTransform* parent = Rect("Frame");
    parent->SetSizeDelta({100, 100});
    RectTransform* self = Rect("Picture", parent->gameObject());
    auto* image = self->gameObject()->AddComponent<Engine::RawImage>();
    image->texture = std::make_shared<Engine::Texture2D>("t", c.width, c.height);
    self->gameObject()->AddComponent<ImageMatch>();
    world.Step();
    // sizeDelta equals the full size here because both anchors sit at one point.
    EXPECT_EQ(self->sizeDelta(), c.size) << c.width << "x" << c.height;
    EXPECT_EQ(self->anchorMin(), (Vector2{0.5f, 0.5f}));
    Engine::DestroyImmediate(parent->gameObject());
  }
  // No texture: nothing changes.
  RectTransform* parent = Rect("Frame");
  RectTransform* self = Rect("Picture", parent->gameObject());
  self->SetSizeDelta({7, 7});
  // An Image with no sprite set offers no texture, so Update returns before touching the anchors
  // or the size.
  self->gameObject()->AddComponent<Engine::Image>();
  self->gameObject()->AddComponent<ImageMatch>();
  world.Step();
  EXPECT_EQ(self->sizeDelta(), (Vector2{7, 7}));
}

TEST_F(PresentationTest, AdapterBandsTakeNewSpritesWhenPresent) {
  // The adapter stays inactive throughout: changing a band's sprite needs no layout run.
  AdapterScene s = MakeAdapter(*this);
  auto sprite = std::make_shared<Engine::Sprite>("band", std::vector<uint8_t>{});
  s.adapter->TopChangeSprite(sprite);
  EXPECT_EQ(s.adapter->top->sprite, sprite);
  s.adapter->bottom = nullptr;
  s.adapter->BottomChangeSprite(sprite);  // absent: nothing
}

}  // namespace
