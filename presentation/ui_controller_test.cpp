/*
 * Steps a test world through shows and hides and checks when the events arrive, what state the
 * panel is in and that nothing piles up. The fixture's panels append "shown" or "hidden" to one
 * list, so order is tested along with number. States last 0.25 s and a step is 1/64 s, so a show
 * or hide takes one step for the transition and sixteen to play; tests that step 20 times are past
 * its end. Waits run as routines on a separate host object.
 */
#include "presentation/ui_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"
#include "presentation/register_presentation.h"

namespace {

// A power of two is exact in binary, so sixteen steps add up to 0.25 s without rounding and the
// step counts below can be exact.
constexpr double kStep = 1.0 / 64.0;

// The transitions name no source state: the same two serve Idle, a change between Show and Hide,
// and a Show that plays again. Both need the trigger, so changing "Is Show" alone moves nothing.
std::shared_ptr<Engine::AnimatorController> PanelController(bool canTransitionToSelf) {
  nlohmann::json json = nlohmann::json::parse(R"({
    "parameters": [
      {"name": "Is Show", "type": "Bool"},
      {"name": "Play", "type": "Trigger"},
      {"name": "Can Transition To Self", "type": "Bool"}
    ],
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 0},
      {"name": "Show", "length": 0.25, "behaviours": ["UIControllerStateMachine"]},
      {"name": "Hide", "length": 0.25, "behaviours": ["UIControllerStateMachine"]}
    ],
    "transitions": [
      {"to": "Show", "conditions": [{"parameter": "Play", "mode": "If"}, {"parameter": "Is Show", "mode": "If"}]},
      {"to": "Hide", "conditions": [{"parameter": "Play", "mode": "If"}, {"parameter": "Is Show", "mode": "IfNot"}]}
    ]
  })");
  // Index 2 is the "Can Transition To Self" entry above; a parameter inserted before it would
  // shift this write.
  json["parameters"][2]["default"] = canTransitionToSelf;
  return Engine::AnimatorController::FromJson(json);
}

class UIControllerTest : public ::testing::Test {
 protected:
  // Both registrations come before any panel is built, since the controller's states name their
  // behaviour by string.
  void SetUp() override {
    Engine::RegisterPlatformAnim(world.registry());
    RegisterPresentation(world.registry());
  }

  // A panel, inactive at first when asked, with or without a controller.
  UIController* MakePanel(bool withController, bool active, bool canTransitionToSelf = false) {
    Engine::GameObject* go = Engine::GameObject::Create("Panel");
    // Inactive while it is assembled: on an active object OnEnable would run before showOnAwake is
    // cleared and would show the panel at once.
    go->SetActive(false);
    auto* animator = go->AddComponent<Engine::Animator>();
    if (withController) animator->SetController(PanelController(canTransitionToSelf));
    auto* panel = go->AddComponent<UIController>();
    panel->showOnAwake = false;
    panel->m_OnShow.AddListener([this] { events.push_back("shown"); });
    panel->m_OnHide.AddListener([this] { events.push_back("hidden"); });
    if (active) go->SetActive(true);
    return panel;
  }

  Engine::TestWorld world;
  std::vector<std::string> events;
};

TEST_F(UIControllerTest, WithoutControllerShowAndHideTakeEffectAtOnce) {
  UIController* panel = MakePanel(false, false);
  panel->Show();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(panel->isShow());
  EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
  panel->Hide();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->isShow());
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden"}));
}

// After the transition step, 15 steps reach 15/64 s, normalized 0.9375, and raise nothing; the
// next reaches 0.25 s, normalized 1.0, and raises "shown". The hide takes the same 1 + 16 = 17
// steps.
TEST_F(UIControllerTest, WithControllerEventsWaitForTheStatesFirstRun) {
  UIController* panel = MakePanel(true, false);
  panel->Show();
  EXPECT_TRUE(panel->isShow());
  world.Step(1, kStep);  // the transition
  EXPECT_TRUE(panel->isPlaying());
  world.Step(15, kStep);
  EXPECT_TRUE(events.empty());
  world.Step(1, kStep);  // 0.25 s of the state
  EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
  EXPECT_FALSE(panel->isPlaying());
  panel->Hide();
  world.Step(17, kStep);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden"}));
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->animator()->GetBool("Is Show"));  // rebound
}

TEST_F(UIControllerTest, ShowOnAShownPanelCallsTheActionAtOnceUnlessItMayTransitionToItself) {
  struct Case {
    bool canTransitionToSelf;
    int callsAtOnce;
  };
  // With the switch off, Show finds the panel shown and idle and calls OnShow directly. With it
  // on, the trigger restarts the state and the action waits for the new end.
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    UIController* panel = MakePanel(true, true, c.canTransitionToSelf);
    panel->Show();
    world.Step(20, kStep);
    int calls = 0;
    panel->Show([&] { ++calls; });
    EXPECT_EQ(calls, c.callsAtOnce) << c.canTransitionToSelf;
    world.Step(20, kStep);  // with the switch on, the show plays again and its end calls it
    EXPECT_EQ(calls, 1) << c.canTransitionToSelf;
    Engine::DestroyImmediate(panel->gameObject());
  }
}

TEST_F(UIControllerTest, EnablingThroughShowRaisesTheShownEventsOnce) {
  UIController* panel = MakePanel(false, false);
  panel->showOnAwake = true;
  panel->Show();
  EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
  // The value -1 tells that OnEnable ran inside Show and used up the frame mark.
  EXPECT_EQ(panel->lastShowAtFrame, -1);
  // Enabling it otherwise shows it.
  panel->Hide();
  panel->gameObject()->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden", "shown"}));
}

TEST_F(UIControllerTest, OneShotListenersRunOnceAndOneThatShowsAgainWaitsForTheNextEnd) {
  UIController* panel = MakePanel(false, true);
  int once = 0;
  panel->Show([&] { ++once; });
  panel->Show();
  EXPECT_EQ(once, 1);
  int again = 0;
  std::function<void()> showAgain = [&] {
    ++again;
    // The limit keeps a failure finite: if a re-added listener ran in the same raise, the count
    // would climb to 100 and fail the check below instead of recursing without end.
    if (again < 100) panel->Show(showAgain);
  };
  panel->Show(showAgain);
  EXPECT_EQ(again, 1);  // the re-added listener waits for the next show, no loop
  panel->Show();
  EXPECT_EQ(again, 2);
}

TEST_F(UIControllerTest, HideCompletingWhileShownAgainSendsNoHide) {
  UIController* panel = MakePanel(true, true);
  panel->Show();
  world.Step(20, kStep);
  int hidden = 0;
  panel->Hide([&] { ++hidden; });
  // One step of transition and nine of play: 9/64 s of 0.25 s, normalized about 0.56.
  world.Step(10, kStep);                        // Hide half played
  panel->animator()->SetBool("Is Show", true);  // a show was requested meanwhile, not yet taken
  world.Step(10, kStep);
  EXPECT_EQ(hidden, 0);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

// The inactive object's animator is not initialized, so Hide goes straight to OnHide and no step
// is needed.
TEST_F(UIControllerTest, HideOnAnInactivePanelWithAControllerEndsAtOnce) {
  UIController* panel = MakePanel(true, false);
  int hidden = 0;
  panel->Hide([&] { ++hidden; });
  EXPECT_EQ(hidden, 1);
}

// The routine keeps its own share of the wait, but done is a reference, so the caller's bool has
// to outlive the routine. An error raised by the wait skips the assignment.
Engine::Routine Await(std::shared_ptr<UIController::PlayAsync> wait, bool& done) {
  co_await wait;
  done = true;
}

// Runs the waits from its own object, so they go on when the panel is disabled or destroyed.
class Host : public Engine::Component {};

TEST_F(UIControllerTest, WaitsEndWithTheHideAlsoWhenItDestroysThePanel) {
  Host* host = Engine::GameObject::Create("host")->AddComponent<Host>();
  for (auto action : {UIController::OnHideAction::Disable, UIController::OnHideAction::Destroy}) {
    UIController* panel = MakePanel(true, true);
    panel->onHideAction = action;
    panel->Show();
    world.Step(20, kStep);
    bool done = false;
    host->StartCoroutine(Await(panel->HideAsync(), done));
    world.Step(20, kStep);
    EXPECT_TRUE(done) << static_cast<int>(action);
    // In the Destroy case the panel is gone when the wait is polled; keepWaiting reads its flag
    // before it looks at the panel, so no error is logged.
    EXPECT_FALSE(world.log().Contains(Engine::LogType::Exception, "is be destroy"));
  }
}

TEST_F(UIControllerTest, PanelDestroyedWhileAWaitIsOpenRaisesItsTextForm) {
  Host* host = Engine::GameObject::Create("host")->AddComponent<Host>();
  UIController* panel = MakePanel(true, false);
  bool done = false;
  host->StartCoroutine(Await(panel->ShowAsync(), done));
  // One step of transition and one of play, so the show is still open when the panel is destroyed.
  world.Step(2, kStep);
  Engine::Destroy(panel->gameObject());
  world.Step(2, kStep);
  EXPECT_FALSE(done);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Exception,
                                   "Panel (UIController) is be destroy, you can't keep waiting."));
}

}  // namespace

namespace {

// A long session of opening and closing a panel, awaited each time, leaves nothing behind:
// no routines, listeners or state-machine entries pile up.
TEST_F(UIControllerTest, AThousandAwaitedShowsAndHidesKeepEverythingFlat) {
  Host* host = Engine::GameObject::Create("host")->AddComponent<Host>();
  UIController* panel = MakePanel(true, true);
  int ended = 0;
  auto cycle = [&] {
    bool shown = false, hidden = false;
    host->StartCoroutine(Await(panel->ShowAsync(), shown));
    panel->Show([] {});
    world.Step(20, kStep);
    host->StartCoroutine(Await(panel->HideAsync(), hidden));
    panel->Hide([] {});
    world.Step(20, kStep);
    ended += shown && hidden;
  };
  // Ten cycles let the counts settle before they are taken as the baseline; the remaining 990 must
  // not change them.
  for (int i = 0; i < 10; ++i) cycle();
  const size_t objects = world.world().objectCount(), components = world.world().componentCount();
  for (int i = 10; i < 1000; ++i) cycle();
  EXPECT_EQ(ended, 1000);
  EXPECT_EQ(world.world().objectCount(), objects);
  EXPECT_EQ(world.world().componentCount(), components);
  EXPECT_EQ(world.world().routineCount(), 0u);
  EXPECT_EQ(panel->m_OnShowDisposable.listenerCount(), 0);
  EXPECT_EQ(panel->m_OnHideDisposable.listenerCount(), 0);
  // The one left is the lasting listener MakePanel added.
  EXPECT_EQ(panel->m_OnShow.listenerCount(), 1);
  EXPECT_EQ(panel->animator()->GetBehaviours("Show").size(), 1u);
  // Entries are keyed by state hash, so the controller's three states bound the map however often
  // they play.
  EXPECT_LE(dynamic_cast<UIControllerStateMachine*>(panel->animator()->GetBehaviours("Show").at(0))
                ->normalizedTimes.size(),
            3u);
}

}  // namespace
