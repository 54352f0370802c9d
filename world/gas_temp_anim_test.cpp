/*
 * Checks the renderer thresholds, the animator parameters and the timed activation of GasTempAnim.
 * The fixture builds the component with a chosen number of counting children and keeps the
 * renderers and animators it makes in creation order, so index i in the results is entry i of the
 * component. Each test then steps the world and compares the whole row of renderers or the number
 * of active objects.
 */
#include "world/gas_temp_anim.h"

#include "world/ambient_fixture.h"

namespace {

class GasTempAnimTest : public AmbientTest {
 protected:
  // The component's object with `active` counting children, and `animators` animated objects
  // (outside it) whose mesh renderer sits on a child; those from `inactiveFrom` on start hidden.
  GasTempAnim* Make(int active, int animators, int inactiveFrom = 1000) {
    Engine::GameObject* g = Engine::GameObject::Create("Gas");
    for (int i = 0; i < active; ++i)
      Engine::GameObject::Create("car")->transform()->SetParent(g->transform());
    auto* gas = g->AddComponent<GasTempAnim>();
    for (int i = 0; i < animators; ++i) {
      Engine::Animator* a = MakeAnimator("Anim" + std::to_string(i));
      Engine::GameObject* mesh = Engine::GameObject::Create("Mesh");
      mesh->transform()->SetParent(a->transform());
      renderers.push_back(mesh->AddComponent<Engine::MeshRenderer>());
      if (i >= inactiveFrom) a->gameObject()->SetActive(false);
      gas->anim.emplace_back(a);
      animatorsMade.push_back(a);
    }
    return gas;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto* r : renderers) out.push_back(r->enabled());
    return out;
  }
  std::vector<Engine::MeshRenderer*> renderers;
  std::vector<Engine::Animator*> animatorsMade;
};

TEST_F(GasTempAnimTest, FiveChildrenShowTheFirstTwoAnimatorsAndSetCountAndSpeed) {
  Make(5, 5);
  world.Step();
  // The entries need 2, 4, 6, 8 and 10 children, so five children reach only the first two.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false}));
  for (Engine::Animator* a : animatorsMade) {
    ASSERT_NE(a->LastWrite("Count"), nullptr);
    // (5 - 1) / 9 for the count, and 1.1 minus that for the speed.
    EXPECT_FLOAT_EQ(a->LastWrite("Count")->floatValue, 0.44444444f);
    EXPECT_FLOAT_EQ(a->LastWrite("Speed")->floatValue, 0.65555556f);
  }
}

TEST_F(GasTempAnimTest, AChildNamedAreaNeverCountsAndTheCountFollowsEachFrame) {
  GasTempAnim* gas = Make(2, 5);
  auto* area = Engine::GameObject::Create("area");
  area->transform()->SetParent(gas->transform());
  world.Step();
  EXPECT_EQ(gas->ActiveChildCount(), 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
  // Hiding "area" must change nothing, while hiding one of the two cars lowers the count to 1,
  // below the 2 that entry 0 needs. Child 0 is a car because "area" was attached last.
  area->SetActive(false);
  gas->transform()->GetChild(0)->gameObject()->SetActive(false);
  world.Step();
  EXPECT_EQ(gas->ActiveChildCount(), 1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_FLOAT_EQ(animatorsMade[0]->LastWrite("Count")->floatValue, 0.0f);
  EXPECT_FLOAT_EQ(animatorsMade[0]->LastWrite("Speed")->floatValue, 1.1f);
}

TEST_F(GasTempAnimTest, LaterEntriesComeOnStrictlyAfterTwoFourSixAndEightSeconds) {
  // Entry 0 starts active and entries 1 to 4 hidden. Eight children reach the threshold of entry 3
  // exactly, while entry 4 would need ten.
  Make(8, 5, 1);
  auto activeCount = [&] {
    int n = 0;
    for (auto* a : animatorsMade) n += a->gameObject()->activeSelf() ? 1 : 0;
    return n;
  };
  // Pairs of game time and expected active objects. Steps of 0.5 s add up without rounding, so the
  // exact limits can be tested: at 2.0 still one object is active, at 2.5 two are.
  const std::pair<double, int> checks[] = {{2.0, 1}, {2.5, 2}, {4.0, 2}, {4.5, 3},
                                           {6.5, 4}, {8.0, 4}, {8.5, 5}};
  for (const auto& [seconds, active] : checks) {
    StepTo(seconds, 0.5);
    EXPECT_EQ(activeCount(), active) << seconds;
  }
  // Eight children: every renderer but the last is shown, hidden entries included.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(GasTempAnimTest, FewerThanFiveAnimatorsLogOnceAndSkipTheMissingEntries) {
  Make(5, 4, 1);
  // Ten seconds is past the 6 s of entry 3, the last one present, and covers many updates, so a
  // repeated log would show in the count.
  StepTo(10.0, 0.5);
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 1u);
  EXPECT_TRUE(world.log().Contains("GasTempAnim on \"Gas\" has 4 animators"));
  for (auto* a : animatorsMade) EXPECT_TRUE(a->gameObject()->activeSelf());
}

}  // namespace
