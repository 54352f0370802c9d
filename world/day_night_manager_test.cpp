/*
 * Checks how DayNightManager turns its clock into a phase, a "Clock" animator parameter and state
 * plays. The fixture fills the fields on an inactive object and only then activates it, so the
 * work done at creation sees the final values. The tests read the animator's recorded writes and
 * plays right after creation or after stepping the world; the last test runs without an animator.
 */
#include "world/day_night_manager.h"

#include "world/ambient_fixture.h"

namespace {

using Type = DayNightManager::Type;

class DayNightManagerTest : public AmbientTest {
 protected:
  // Each call replaces the animator member, so assertions that read it concern the newest manager
  // only.
  DayNightManager* Make(int clock, float secPerClock = 1.0f) {
    animator = MakeAnimator("Look", {"Idle", "Day", "Dust", "Night"});
    Engine::GameObject* g = Engine::GameObject::Create("DayNight");
    g->SetActive(false);  // fields first, as a scene file sets them
    auto* m = g->AddComponent<DayNightManager>();
    m->dayClock = 6;
    m->dustClock = 18;
    m->nightClock = 20;
    m->clock = clock;
    m->secPerClock = secPerClock;
    m->animator = animator;
    g->SetActive(true);
    return m;
  }
  Engine::Animator* animator = nullptr;
};

TEST_F(DayNightManagerTest, ThePhaseOfTheHourAndThePlayOnItsFirstHour) {
  struct Case {
    int clock;
    int clockParameter;
    const char* played;  // nullptr: nothing
    Type type;
  };
  // A phase lasts from its own boundary hour up to the next one: 18 and 19 are dust, while 20, 23
  // and 3 are all night, which therefore wraps past midnight. A play is expected only when the
  // clock equals a boundary.
  const Case cases[] = {
      {18, 1, "Dust", Type::Dust},   {19, 1, nullptr, Type::Dust}, {3, 2, nullptr, Type::Night},
      {6, 0, "Day", Type::Day},      {12, 0, nullptr, Type::Day},  {20, 2, "Night", Type::Night},
      {23, 2, nullptr, Type::Night},
  };
  for (const Case& c : cases) {
    DayNightManager* m = Make(c.clock);
    ASSERT_NE(animator->LastWrite("Clock"), nullptr) << c.clock;
    EXPECT_EQ(animator->LastWrite("Clock")->intValue, c.clockParameter) << c.clock;
    EXPECT_EQ(m->type, c.type) << c.clock;
    if (c.played) {
      ASSERT_EQ(animator->playCalls().size(), 1u) << c.clock;
      EXPECT_EQ(animator->playCalls()[0].state, c.played);
      EXPECT_EQ(animator->playCalls()[0].layer, Engine::Animator::kDefaultLayer);
      EXPECT_EQ(animator->playCalls()[0].normalizedTime, Engine::Animator::kDefaultTime);
    } else {
      EXPECT_TRUE(animator->playCalls().empty()) << c.clock;
    }
  }
}

TEST_F(DayNightManagerTest, SpeedIsSetOnceAtCreationAndThePhaseEveryFrame) {
  // Two seconds per clock hour must give an animator speed of 1 / 2 = 0.5.
  DayNightManager* m = Make(18, 2.0f);
  ASSERT_NE(animator->LastWrite("Speed"), nullptr);
  EXPECT_EQ(animator->LastWrite("Speed")->floatValue, 0.5f);
  EXPECT_EQ(animator->parameterWrites()[0].name, "Speed");  // before the first phase
  world.Step(3);
  int speeds = 0;
  int clocks = 0;
  for (const auto& write : animator->parameterWrites()) {
    speeds += write.name == "Speed" ? 1 : 0;
    clocks += write.name == "Clock" ? 1 : 0;
  }
  EXPECT_EQ(speeds, 1);
  EXPECT_EQ(clocks, 4);  // creation and three frames
  // On the boundary hour the state is played again each frame; the hour never moves.
  EXPECT_EQ(animator->playCalls().size(), 4u);
  EXPECT_EQ(m->clock, 18);
  EXPECT_EQ(m->type, Type::Dust);
}

TEST_F(DayNightManagerTest, WithoutAnAnimatorOnlyThePhaseIsKept) {
  Engine::GameObject* g = Engine::GameObject::Create("DayNight");
  g->SetActive(false);
  auto* m = g->AddComponent<DayNightManager>();
  // Only the clock is set, so the night result rests on the component's default boundary hours.
  m->clock = 21;
  g->SetActive(true);
  world.Step();
  EXPECT_EQ(m->type, Type::Night);
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u);
}

}  // namespace
