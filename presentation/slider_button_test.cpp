/*
 * Drives the toggle frame by frame in a TestWorld and checks value, state, sprite, handle position
 * and the number of OnChange calls. Start runs in the first Step, so whatever it reads has to be
 * set before that, and a test that needs the travel steps once before acting. The pointer handlers
 * are called directly, and the last test attaches its listeners from a script.
 */
#include "presentation/slider_button.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/register_ui.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;

class SliderButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterPlatformUi(world.registry());
    RegisterPresentation(world.registry());
    GameObject* go = GameObject::Create("Toggle");
    slider = go->AddComponent<Orvo::SliderButton>();
    GameObject* track = GameObject::Create("Track");
    track->transform()->SetParent(go->transform(), false);
    auto* trackRect = track->AddComponent<RectTransform>();
    trackRect->SetSizeDelta({60, 20});
    slider->BgImg = track->AddComponent<Engine::Image>();
    GameObject* knob = GameObject::Create("Handle");
    knob->transform()->SetParent(track->transform(), false);
    handle = knob->AddComponent<RectTransform>();
    slider->handleImg = knob->AddComponent<Engine::Image>();
    slider->handleParent = trackRect;
    slider->handle = handle;
    // Counts arrivals. It is also the C++ listener included in the script test's totals.
    slider->OnChange.AddListener([this] { ++changes; });
    // BgHighlightedSprite stays null, so finding this sprite on the track proves the switch to the
    // right.
    right = std::make_shared<Engine::Sprite>("right", std::vector<uint8_t>{});
    slider->BgPressedSprite = right;
  }
  void Click() {
    Engine::PointerEventData data;
    slider->OnPointerClick(data);
  }

  Engine::TestWorld world;
  Orvo::SliderButton* slider = nullptr;
  RectTransform* handle = nullptr;
  std::shared_ptr<Engine::Sprite> right;
  int changes = 0;
};

TEST_F(SliderButtonTest, TravelTakesTenFramesOfAnyLengthAndRaisesOnce) {
  world.Step(1, 0.5);  // first frame: travel = twice the track width
  EXPECT_EQ(slider->handleParentWidth, 120.0f);
  Click();
  for (int frame = 1; frame <= 9; ++frame) {
    // Odd frames last 1 ms and even ones 3 s: progress must depend on the number of frames alone.
    world.Step(1, frame % 2 ? 0.001 : 3.0);
    EXPECT_EQ(changes, 0) << frame;
    Click();  // clicks while moving change nothing
  }
  world.Step(1, 0.02);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(slider->value, 1.0f);
  EXPECT_EQ(slider->nowState, Orvo::SliderButton::handlerState::right);
  EXPECT_EQ(slider->BgImg->sprite, right);
  EXPECT_EQ(handle->anchoredPosition().x, 120.0f);
  Click();
  // The way back takes ten steps as well: 1 less ten times 0.1f ends just below 0, and Update sets
  // it to exactly 0.
  world.Step(10, 0.01);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(slider->value, 0.0f);
  EXPECT_EQ(handle->anchoredPosition().x, 0.0f);
}

TEST_F(SliderButtonTest, ChangeStateIsSilentAndTheHandleFollowsNextFrame) {
  // Lets Start measure the track; with a travel of 0 the handle could not reach 120 below.
  world.Step();
  slider->changeState(1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(slider->value, 1.0f);
  EXPECT_EQ(slider->BgImg->sprite, right);
  EXPECT_EQ(handle->anchoredPosition().x, 0.0f);
  world.Step();
  EXPECT_EQ(handle->anchoredPosition().x, 120.0f);
}

TEST_F(SliderButtonTest, WithoutATrackTheStateStillSwitches) {
  // Cleared before the first Step, so Start finds no track and the travel stays 0: value still
  // runs to 1, but the handle stays at 1 * 0.
  slider->handleParent = nullptr;
  world.Step();
  Click();
  world.Step(10);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(handle->anchoredPosition().x, 0.0f);
  EXPECT_EQ(slider->nowState, Orvo::SliderButton::handlerState::right);
}

TEST_F(SliderButtonTest, LucencyDimsWhilePressed) {
  slider->lucency = true;
  Engine::PointerEventData data;
  slider->OnPointerDown(data);
  EXPECT_FLOAT_EQ(slider->BgImg->color.a, 0.9f);
  EXPECT_FLOAT_EQ(slider->handleImg->color.a, 0.95f);
  slider->OnPointerUp(data);
  EXPECT_EQ(slider->BgImg->color.a, 1.0f);
}

TEST_F(SliderButtonTest, ScriptsListenToOnChangeAndTheListenerGoesWithTheEngine) {
  Engine::ScriptRegistry registry;
  Engine::RegisterEngineBindings(registry);
  RegisterPresentationBindings(registry);
  auto engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  // f is removed before the click, so one arrival adds 10 to seen and not 11.
  engine->Eval<void>(
      "var s = host.Engine.GameObject.Find('Toggle').GetComponent('Orvo.SliderButton');"
      "var seen = 0; var f = function () { seen++; };"
      "s.OnChange.AddListener(f); s.OnChange.AddListener(function () { seen += 10; });"
      "s.OnChange.RemoveListener(f);",
      "test");
  EXPECT_EQ(slider->OnChange.listenerCount(), 2);  // the C++ one and one script one
  world.Step();
  Click();
  world.Step(10);
  EXPECT_EQ(engine->Eval<double>("seen", "test"), 10.0);
  // The toggle outlives the engine, so the script listener has to leave OnChange with it; the C++
  // one stays.
  engine.reset();
  EXPECT_EQ(slider->OnChange.listenerCount(), 1);
}

}  // namespace
