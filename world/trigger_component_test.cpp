/*
 * Moves a truck onto and off a trigger box at the origin and checks what the components on the
 * box's object make of it: which slots are called and with which collider, and when a barrier
 * opens and closes. Contacts are noticed while the world steps, so a move counts only after the
 * next step. The barrier cases advance in exact quarter seconds, which lets them pin the closing
 * to a single frame. The last case repeats a thousand passes and checks that counts and records
 * stay bounded.
 */
#include "world/trigger_component.h"

#include <string>
#include <vector>

#include "world/ambient_fixture.h"
#include "world/anim_trigger.h"
#include "world/day_night_manager.h"

namespace {

using GameLogic::TriggerComponent;

TEST_F(AmbientTest, TriggerSlotsHearEnterAndExitWithTheOtherCollider) {
  Engine::GameObject* gate = Engine::GameObject::Create("Gate");
  MakeTriggerBox(gate, {0, 0, 0});
  auto* trigger = gate->AddComponent<TriggerComponent>();
  std::vector<std::string> heard;
  trigger->TriggerEnterAction = [&](Engine::Collider* c) { heard.push_back("enter " + c->name()); };
  trigger->TriggerExitAction = [&](Engine::Collider* c) { heard.push_back("exit " + c->name()); };
  Engine::GameObject* truck = MakeTruck("Truck1");
  // A frame with the truck still at its starting place, so the move that follows is a fresh entry.
  world.Step();
  truck->transform()->SetPosition({0, 0, 0});
  // The truck stays for several frames, yet the list checked below holds a single enter: staying
  // inside does not call the slot again.
  world.Step(3);
  truck->transform()->SetPosition({0, 0, 5});
  world.Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Truck1", "exit Truck1"}));
}

TEST_F(AmbientTest, EmptyTriggerSlotsIgnoreContacts) {
  Engine::GameObject* gate = Engine::GameObject::Create("Gate");
  MakeTriggerBox(gate, {0, 0, 0});
  auto* trigger = gate->AddComponent<TriggerComponent>();
  bool exited = false;
  trigger->TriggerExitAction = [&](Engine::Collider*) { exited = true; };
  Engine::GameObject* truck = MakeTruck("Truck1", {0, 0, 0});
  world.Step(2);  // an entry with no enter action
  truck->transform()->SetPosition({0, 0, 5});
  // Emptied after the truck has moved but before the step that notices it, so the exit meets an
  // empty slot.
  trigger->TriggerExitAction = nullptr;
  world.Step(2);
  EXPECT_FALSE(exited);
  // Calling an empty std::function throws, so exceptions are counted along with errors.
  EXPECT_EQ(world.log().Count(Engine::LogType::Error) + world.log().Count(Engine::LogType::Exception), 0u);
}

class AnimTriggerTest : public AmbientTest {
 protected:
  AnimTriggerTest() {
    barrier = Engine::GameObject::Create("Barrier");
    MakeTriggerBox(barrier, {0, 0, 0});
    animator = barrier->AddComponent<Engine::Animator>();
    animator->states = {"Closed", "Open", "Close"};
    anim = barrier->AddComponent<AnimTrigger>();
    anim->Animator = animator;
    anim->AnimName = "Open";
    anim->CloseName = "Close";
    truck = MakeTruck("Truck1");
  }
  // The state names in the order they were played, taken from the animator's own record.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& call : animator->playCalls()) out.push_back(call.state);
    return out;
  }
  void Enter() { truck->transform()->SetPosition({0, 0, 0}); }
  void Leave() { truck->transform()->SetPosition({0, 0, 5}); }

  static constexpr double kStep = 0.25;  // exact in binary, so the timer's sum is too
  Engine::GameObject* barrier = nullptr;
  Engine::Animator* animator = nullptr;
  AnimTrigger* anim = nullptr;
  Engine::GameObject* truck = nullptr;
};

TEST_F(AnimTriggerTest, ASecondEntryRestartsTheWaitForTheClosing) {
  anim->AutoClose = true;
  anim->AutoCloseTime = 5.0f;
  Enter();  // seen in the first frame
  StepTo(1.0, kStep);
  Leave();
  StepTo(2.75, kStep);
  Enter();  // seen in the frame of 3 s
  StepTo(5.5, kStep);
  // The first wait would have ended before 5.5 s. That no "Close" has played shows that the second
  // entry set the timer back.
  EXPECT_EQ(Played(), (std::vector<std::string>{"Open", "Open"}));
  EXPECT_TRUE(anim->CloseFlag);
  StepTo(7.75, kStep);
  // The 20 frames from 3 s to 7.75 s add 20 x 0.25 = 5.0, which only equals AutoCloseTime. The
  // next frame brings 5.25, so the closing falls exactly on 8 s.
  EXPECT_FLOAT_EQ(anim->AutoCloseTimer, 5.0f);  // not yet strictly past
  EXPECT_EQ(Played().size(), 2u);
  StepTo(8.0, kStep);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Open", "Open", "Close"}));
  EXPECT_FALSE(anim->CloseFlag);
  EXPECT_EQ(anim->AutoCloseTimer, 0.0f);
  // Long enough for two more waits, so a closing that repeated itself would show.
  StepTo(20.0, kStep);
  EXPECT_EQ(Played().size(), 3u);
}

TEST_F(AnimTriggerTest, WithoutAutoCloseOnlyTheEntryPlays) {
  // AutoClose is not set here or in the fixture, so this also checks that it is off by default.
  Enter();
  StepTo(30.0, kStep);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Open"}));
  EXPECT_FALSE(anim->CloseFlag);
  EXPECT_EQ(anim->AutoCloseTimer, 0.0f);
}

TEST_F(AnimTriggerTest, WithoutAnAnimatorTheWaitStillRuns) {
  anim->AutoClose = true;
  // Only the component loses the animator. The object lives on, and its empty record shows that
  // nothing was played on it.
  anim->Animator = nullptr;
  Enter();
  StepTo(6.0, kStep);
  EXPECT_FALSE(anim->CloseFlag);
  EXPECT_TRUE(animator->playCalls().empty());
}

}  // namespace

namespace {

// A long session: a thousand passes through a gate and a barrier, with the day-night look
// applied every frame, leave the object count, the contact list and the records bounded.
TEST_F(AmbientTest, AThousandPassesKeepTheSessionFlat) {
  Engine::GameObject* gate = Engine::GameObject::Create("Gate");
  MakeTriggerBox(gate, {0, 0, 0});
  auto* trigger = gate->AddComponent<TriggerComponent>();
  int entries = 0;
  int exits = 0;
  trigger->TriggerEnterAction = [&](Engine::Collider*) { ++entries; };
  trigger->TriggerExitAction = [&](Engine::Collider*) { ++exits; };
  auto* barrierAnimator = gate->AddComponent<Engine::Animator>();
  barrierAnimator->states = {"Closed", "Open", "Close"};
  auto* barrier = gate->AddComponent<AnimTrigger>();
  barrier->Animator = barrierAnimator;
  barrier->AnimName = "Open";
  barrier->CloseName = "Close";
  barrier->AutoClose = true;
  // Shorter than a frame, so every opening is followed by its closing before the next pass.
  barrier->AutoCloseTime = 0.01f;
  Engine::Animator* look = MakeAnimator("Look", {"Day", "Dust", "Night"});
  Engine::GameObject* dayNightObject = Engine::GameObject::Create("DayNight");
  // Inactive while its fields are filled in, so the component starts only with its clock and
  // animator set.
  dayNightObject->SetActive(false);
  auto* dayNight = dayNightObject->AddComponent<DayNightManager>();
  dayNight->clock = dayNight->nightClock;
  dayNight->animator = look;
  dayNightObject->SetActive(true);
  Engine::GameObject* truck = MakeTruck("Truck");
  world.Step();
  // Taken after a first step, so the setup is not mistaken for growth.
  const size_t objects = world.world().objectCount();
  for (int i = 0; i < 1000; ++i) {
    // One pass takes two frames, one with the truck on the box and one with it away, which gives
    // one entry and one exit.
    truck->transform()->SetPosition({0, 0, 0});
    world.Step();
    truck->transform()->SetPosition({0, 0, 9});
    world.Step();
  }
  EXPECT_EQ(entries, 1000);
  EXPECT_EQ(exits, 1000);
  EXPECT_EQ(world.world().objectCount(), objects);
  // The last pass ended outside the box, so no contact may remain listed.
  EXPECT_EQ(Engine::TriggerContacts::pairCount(), 0u);
  // The record keeps a limited number of calls, while total() goes on counting: 1000 passes with
  // two plays each make 2000.
  EXPECT_EQ(barrierAnimator->playCalls().size(), Engine::Animator::kPlayCallLimit);
  EXPECT_EQ(barrierAnimator->playCalls().total(), 2000u);  // an opening and a closing each pass
  EXPECT_EQ(look->playCalls().size(), Engine::Animator::kPlayCallLimit);
  EXPECT_EQ(look->parameterWrites().size(), Engine::Animator::kParameterWriteLimit);
}

}  // namespace
