/*
 * Exercises the animator's state machine by stepping a small world and reading back states,
 * parameters and callback events. The fixture gives an animator the kPanel asset, and Recorder
 * appends what its callbacks see to the fixture's list through gEvents. Steps are 1/64 s, so the
 * 0.25 s states take 16 updates after the step that enters them. Separate tests cover malformed
 * assets, loading through a scene field and the JSON blocks in the documentation.
 */
#include "platform/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/errors.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

// A power of two is exact in binary floating point, so 16 steps add up to 0.25 with no rounding
// and normalizedTime reaches 1 on the expected step.
constexpr double kStep = 1.0 / 64.0;

// Both transitions wait for the Play trigger, and Is Show picks the target. Idle has no Recorder,
// so entering it leaves no event for the tests to account for.
const char* kPanel = R"({
  "parameters": [
    {"name": "Is Show", "type": "Bool"},
    {"name": "Play", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "default": 1.5},
    {"name": "Count", "type": "Int", "default": 2}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 0},
    {"name": "Show", "length": 0.25, "behaviours": ["Test.Recorder"]},
    {"name": "Hide", "length": 0.25, "behaviours": ["Test.Recorder"]}
  ],
  "transitions": [
    {"from": "Any", "to": "Show", "canTransitionToSelf": false,
     "conditions": [{"parameter": "Play", "mode": "If"}, {"parameter": "Is Show", "mode": "If"}]},
    {"from": "Any", "to": "Hide", "canTransitionToSelf": false,
     "conditions": [{"parameter": "Play", "mode": "If"}, {"parameter": "Is Show", "mode": "IfNot"}]}
  ]
})";

// Behaviours are created by the registry with no arguments, so they reach the running test's list
// through this pointer. It has to be set whenever a Recorder runs.
std::vector<std::string>* gEvents = nullptr;

// Notes each entry with its start time, and the first update at which the clip has run once.
// reported is not reset on entry, so an instance says "done" once in its life, even when its state
// is entered again.
class Recorder : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
    gEvents->push_back("enter " + info.name + " " + std::to_string(info.normalizedTime));
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
    if (info.normalizedTime >= 1.0f && !reported) {
      reported = true;
      gEvents->push_back("done " + info.name);
    }
  }
  bool reported = false;
};

class AnimatorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents = &events;
    RegisterPlatformAnim(world.registry());
    // Has to come before SetController, which creates the behaviours at once; an unregistered name
    // would be logged and skipped, and no events would arrive.
    RegisterStateMachineBehaviour<Recorder>("Test.Recorder");
    animator = GameObject::Create("Panel")->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kPanel)));
  }
  void TearDown() override { gEvents = nullptr; }

  TestWorld world;
  std::vector<std::string> events;
  Animator* animator = nullptr;
};

TEST_F(AnimatorControllerTest, ParametersReadDefaultsAndMissingOnesIgnoreWrites) {
  EXPECT_TRUE(animator->isInitialized());
  EXPECT_FALSE(animator->GetBool("Is Show"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator->GetInteger("Count"), 2);
  animator->SetBool("Missing", true);
  EXPECT_FALSE(animator->GetBool("Missing"));
  animator->SetBool("Speed", true);  // another type
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
  animator->SetTrigger("Play");
  animator->ResetTrigger("Play");
  EXPECT_FALSE(animator->FindParameter("Play")->boolValue);
}

// The first step enters Idle and the second takes the transition. Entering doesn't advance time,
// so normalizedTime is still 0 there. Eight more steps give 0.125 / 0.25 = 0.5, and another eight
// give 1, which records "done".
TEST_F(AnimatorControllerTest, TransitionIsTakenAtOnceAndConsumesItsTrigger) {
  world.Step(1, kStep);  // the default state is entered
  animator->SetBool("Is Show", true);
  animator->SetTrigger("Play");
  world.Step(1, kStep);
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Show"));
  EXPECT_TRUE(info.IsName("Base Layer.Show"));
  EXPECT_FALSE(info.IsName("Hide"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Show"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Show"));
  EXPECT_EQ(info.normalizedTime, 0.0f);
  EXPECT_FALSE(animator->FindParameter("Play")->boolValue);
  world.Step(8, kStep);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  world.Step(8, kStep);
  EXPECT_EQ(events, (std::vector<std::string>{"enter Show 0.000000", "done Show"}));
  // The trigger was consumed: no further transition, the state runs on.
  world.Step(4, kStep);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Show"));
}

TEST_F(AnimatorControllerTest, AnyStateTransitionRespectsCanTransitionToSelf) {
  animator->SetBool("Is Show", true);
  animator->SetTrigger("Play");
  // One step enters Show and 19 update it, 19/64 s in all, so "done" is recorded before the list
  // is cleared; an event after that would mean a new entry.
  world.Step(20, kStep);
  events.clear();
  animator->SetTrigger("Play");  // Show again while shown: not re-entered, trigger kept
  world.Step(2, kStep);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(animator->FindParameter("Play")->boolValue);
  animator->SetBool("Is Show", false);
  // The trigger left over from the refused transition now fits the one to Hide, so no new
  // SetTrigger is needed.
  world.Step(1, kStep);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hide"));
}

TEST_F(AnimatorControllerTest, RebindReturnsToTheDefaultStateWithDefaults) {
  animator->SetBool("Is Show", true);
  animator->SetTrigger("Play");
  animator->SetFloat("Speed", 9.0f);
  world.Step(5, kStep);
  animator->Rebind();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_FALSE(animator->GetBool("Is Show"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
}

TEST_F(AnimatorControllerTest, InactiveObjectIsNotInitializedAndEnablingStartsAfresh) {
  animator->SetBool("Is Show", true);
  animator->gameObject()->SetActive(false);
  EXPECT_FALSE(animator->isInitialized());
  // Enabling again runs Rebind, which drops the value set above.
  animator->gameObject()->SetActive(true);
  EXPECT_TRUE(animator->isInitialized());
  EXPECT_FALSE(animator->GetBool("Is Show"));
}

TEST_F(AnimatorControllerTest, UnscaledModeRunsAtTimeScaleZero) {
  Time::SetTimeScale(0.0f);
  animator->SetBool("Is Show", true);
  animator->SetTrigger("Play");
  // One step enters Show and 16 update it with a game delta of zero, so "done" doesn't come. After
  // the switch to unscaled time, 16 more updates are 0.25 s and finish the run.
  world.Step(17, kStep);
  EXPECT_TRUE(events.size() == 1u);  // entered, game time frozen
  animator->updateMode = Animator::UpdateMode::UnscaledTime;
  world.Step(16, kStep);
  EXPECT_EQ(events.back(), "done Show");
}

TEST_F(AnimatorControllerTest, PlayEntersAControllerState) {
  animator->Play("Hide");
  world.Step(1, kStep);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hide"));
  EXPECT_EQ(animator->CurrentStateName(), "Hide");
  EXPECT_EQ(events.front(), "enter Hide 0.000000");
}

TEST(AnimatorControllerAssetTest, MalformedAssetsNameTheFault) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Each fault is a piece of the expected message. What is read before the fault is valid, so the
  // intended check is the one that throws: parameters come first, then states, the default state
  // and transitions.
  const Case cases[] = {
      {R"([])", "JSON object"},
      {R"({"states": []})", "no states"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "\"A\" twice"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state \"B\""},
      {R"({"states": [{"name": "A", "length": -1}]})", "bad length"},
      {R"({"parameters": [{"name": "p", "type": "Vector"}], "states": [{"name": "A"}]})", "type \"Vector\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "unknown state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "x", "mode": "If"}]}]})",
       "unknown parameter \"x\""},
      {R"({"parameters": [{"name": "p", "type": "Bool"}], "states": [{"name": "A"}],
          "transitions": [{"to": "A", "conditions": [{"parameter": "p", "mode": "Maybe"}]}]})",
       "mode \"Maybe\""},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::FromJson(nlohmann::json::parse(c.json));
      ADD_FAILURE() << c.json;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(AnimatorControllerAssetTest, SceneFieldLoadsTheResourceAndLogsAMissingOne) {
  TestWorld world;
  RegisterPlatformAnim(world.registry());
  std::filesystem::create_directories(world.dataFolder() / "Resources/Anim");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the field loads it.
  std::ofstream(world.dataFolder() / "Resources/Anim/Panel.json") << kPanel;
  Resources::SetRoot(world.dataFolder());
  Animator* animator = GameObject::Create("a")->AddComponent<Animator>();
  const FieldInfo* field = animator->type().FindField("controller");
  ASSERT_NE(field, nullptr);
  field->set(*animator, nlohmann::json{{"asset", "Anim/Panel"}});
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->runtimeAnimatorController()->states.size(), 3u);
  EXPECT_EQ(field->get(*animator), (nlohmann::json{{"asset", "Anim/Panel"}}));
  field->set(*animator, nlohmann::json{{"asset", "Anim/Missing"}});
  EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Anim/Missing"));
  Resources::Reset();
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// The documentation's examples are what users copy: each must load.
TEST(AnimatorControllerDocsTest, ExamplesLoad) {
  const char* root = std::getenv("ROADNEST_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::filesystem::path(root) / "docs/animator-controllers.md");
  ASSERT_TRUE(in);
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<nlohmann::json> blocks;
  // Cuts out the text between an opening json fence and the next fence, then moves at past the
  // closing one so that no block is found twice. With the opening at 100 and a body of 20
  // characters, start is 108, end 128 and at 131.
  for (size_t at = doc.find("```json"); at != std::string::npos; at = doc.find("```json", at)) {
    size_t start = doc.find('\n', at) + 1;
    size_t end = doc.find("```", start);
    blocks.push_back(nlohmann::json::parse(doc.substr(start, end - start)));
    at = end + 3;
  }
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]["type"], "Engine.Animator");
  // Registers the base class, whose callbacks do nothing, just so that the name resolves.
  // Otherwise SetController would log an error and the log check at the end would fail.
  RegisterStateMachineBehaviour<StateMachineBehaviour>("UIControllerStateMachine");
  auto controller = AnimatorController::FromJson(blocks[1]);
  EXPECT_EQ(controller->states.size(), 3u);
  EXPECT_EQ(controller->defaultState, "Idle");

  // The animator as a scene holds it, with the file it names from the game's resources, which
  // is the file the document shows.
  TestWorld world;
  RegisterPlatformAnim(world.registry());
  Resources::SetRoot(std::filesystem::path(root) / "game");
  SceneManager::LoadSceneFromJson(
      nlohmann::json{{"objects", nlohmann::json::array({{{"name", "Panel"}, {"components", {blocks[0]}}}})}},
      "Docs");
  Animator* animator = GameObject::Find("Panel")->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->updateMode, Animator::UpdateMode::UnscaledTime);
  const AnimatorController& loaded = *animator->runtimeAnimatorController();
  EXPECT_EQ(loaded.states.size(), controller->states.size());
  EXPECT_EQ(loaded.parameters.size(), controller->parameters.size());
  EXPECT_EQ(loaded.transitions.size(), controller->transitions.size());
  // An asset that isn't found or an unregistered behaviour is logged, not thrown, so the log has
  // to be checked as well.
  EXPECT_TRUE(world.log().Texts(LogType::Error).empty());
  Resources::Reset();
}

}  // namespace
}  // namespace Engine
