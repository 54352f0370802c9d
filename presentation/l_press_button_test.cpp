/*
 * Drives the button by calling its pointer handlers directly and stepping a test world, recording
 * each click as real seconds since the press. Every case runs at time scale 1 and 0 with the same
 * expectations, so repeats or punches that followed scaled time would fail at 0. Release is sent
 * as up and then click, the order the button's long-press flag relies on.
 */
#include "presentation/l_press_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/register_ui.h"
#include "presentation/register_presentation.h"

namespace {

constexpr double kStep = 1.0 / 64.0;

class LPressButtonTest : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    Engine::RegisterPlatformUi(world.registry());
    Engine::RegisterPlatformParticles(world.registry());
    RegisterPresentation(world.registry());
    Engine::Time::SetTimeScale(GetParam());
    Engine::GameObject* go = Engine::GameObject::Create("Button");
    button = go->AddComponent<LPressButton>();
    particles = go->AddComponent<Engine::ParticleSystem>();
    button->onClick.AddListener(
        [this] { clicks.push_back(Engine::Time::realtimeSinceStartup() - pressedAt); });
    // The first step runs Start, which looks up the particle system, so both components must be on
    // the object before it.
    world.Step(1, kStep);
  }
  void Down() {
    pressedAt = Engine::Time::realtimeSinceStartup();
    button->OnPointerDown(data);
  }
  void UpAndClick() {
    button->OnPointerUp(data);
    button->OnPointerClick(data);
  }
  float Scale() const { return button->transform()->localScale().x; }

  Engine::TestWorld world;
  LPressButton* button = nullptr;
  Engine::ParticleSystem* particles = nullptr;
  Engine::PointerEventData data;
  std::vector<float> clicks;
  float pressedAt = 0.0f;
};

TEST_P(LPressButtonTest, ShortPressIsOneClickWithItsPunch) {
  // Steps of 1/64 s meet step ends of 0.125 s exactly.
  button->onceClickSmallDuration = button->onceClickBiggerDuration = button->onceClickNormalDuration = 0.125f;
  Down();
  world.Step(9, kStep);  // 0.14 s
  UpAndClick();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(particles->playCount(), 1);
  world.Step(8, kStep);
  EXPECT_FLOAT_EQ(Scale(), 0.7f);
  world.Step(8, kStep);
  EXPECT_FLOAT_EQ(Scale(), 1.2f);
  // OutQuad at half time gives 1 - 0.5 × 0.5 = 0.75, so the expected scale is 1.2 - 0.2 × 0.75 =
  // 1.05.
  world.Step(4, kStep);
  EXPECT_FLOAT_EQ(Scale(), 1.2f + (1.0f - 1.2f) * 0.75f);  // halfway, OutQuad
  world.Step(4, kStep);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_P(LPressButtonTest, HeldPressRepeatsAtShrinkingIntervalsAndReleaseEndsIt) {
  Down();
  world.Step(64, kStep);  // held 1 s
  ASSERT_GE(clicks.size(), 4u);
  // The threshold is passed at step 13 (0.203 s) and the first repeat needs 7 more steps to exceed
  // 0.1 s, so it lands near 0.3125 s.
  EXPECT_GT(clicks[0], 0.3f);
  EXPECT_LT(clicks[0], 0.36f);
  for (size_t i = 2; i < clicks.size(); ++i) {
    EXPECT_LE(clicks[i] - clicks[i - 1], clicks[i - 1] - clicks[i - 2] + 1e-4f) << i;  // never longer
  }
  EXPECT_LT(button->m_RepeatInterval, 0.1f);
  EXPECT_GE(button->m_RepeatInterval, 0.05f);
  EXPECT_EQ(particles->playCount(), static_cast<int>(clicks.size()));
  size_t repeats = clicks.size();
  UpAndClick();
  EXPECT_EQ(clicks.size(), repeats);  // no click after a long press
  EXPECT_EQ(Scale(), 1.0f);
  world.Step(20, kStep);
  EXPECT_EQ(clicks.size(), repeats);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_P(LPressButtonTest, TurningNonInteractableWhileHeldStopsTheRepeatsAndReleaseResetsTheScale) {
  Down();
  // 30 steps are 0.469 s, past the first repeat. The 20 steps after the change are 0.3125 s,
  // longer than the repeat interval, so a surviving routine would show up as another click.
  world.Step(30, kStep);
  ASSERT_FALSE(clicks.empty());
  button->interactable = false;
  size_t repeats = clicks.size();
  world.Step(20, kStep);
  EXPECT_EQ(clicks.size(), repeats);
  UpAndClick();
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(clicks.size(), repeats);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, LPressButtonTest, ::testing::Values(1.0f, 0.0f));

}  // namespace

namespace {

// A long session of presses, long and short, some cut short by the next press: every punch
// and repeat routine ends, and none piles up.
TEST_P(LPressButtonTest, AThousandPressesLeaveNoTweensOrRoutines) {
  for (int i = 0; i < 1000; ++i) {
    // Even presses last 0.625 s and repeat; odd ones last 0.078 s and click once.
    Down();
    world.Step(i % 2 == 0 ? 40 : 5, kStep);
    UpAndClick();
    world.Step(i % 3 == 0 ? 1 : 8, kStep);  // the next press often meets a running punch
  }
  // The last press (i = 999) is short and followed by a single step, so its 0.45 s punch must
  // still be running. The 64 steps below, 1 s, outlast it.
  EXPECT_GT(Engine::RunningTweenCount(), 0u);
  world.Step(64, kStep);
  EXPECT_EQ(Engine::RunningTweenCount(), 0u);
  EXPECT_EQ(world.world().routineCount(), 0u);
  EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
