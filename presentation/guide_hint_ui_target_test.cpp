/*
 * Tests the hand hint with the game's overlay and template, pointer taps and the script engine.
 * The tests cover the state after creation, the real-time delay, finding and following the target,
 * and the click action up to its release with the hint. Typically a test makes the hint, puts an
 * element on the "UI" canvas and steps a frame before it taps, because Update has to lay the click
 * area over the element first.
 */
#include "presentation/guide_hint_ui_target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/rect_transform_extension.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_test_support.h"
#include "presentation/guide_overlay.h"
#include "presentation/guide_test_support.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"

using Engine::GameObject;
using Engine::Input;
using Engine::RectTransform;
using Engine::Vector2;
using Orvo::GuideHintUiTarget;
using Orvo::GuideObjectManager;

namespace {

// The game's hand hint in the guide overlay on a 200 × 100 screen, with an interface canvas "UI"
// holding the elements it points at.
class GuideHintUiTargetTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    canvas = ui.MakeCanvas("UI");
  }

  // The hint as the overlay places it.
  GuideHintUiTarget* ShowHand() {
    GameObject* hint = GuideObjectManager::GetInstance()->ShowHints("", "Guide/HandHint");
    return hint ? hint->GetComponent<GuideHintUiTarget>() : nullptr;
  }
  // The game's hand template with another delay, under the interface canvas.
  GuideHintUiTarget* MakeHand(float putDelay) {
    auto tmpl = Engine::Resources::Load<Engine::ObjectTemplate>("Guide/HandHint");
    // A copy by value: the new delay goes into it alone, and the loaded template keeps its own.
    nlohmann::json root = tmpl->root();
    for (auto& component : root["components"]) {
      // The delay has to be in the template before the hint is made. OnEnable adds it to the clock
      // once, so setting the field on a finished hint would not move putTime until the next
      // enabling.
      if (component["type"] == "Orvo.GuideHintUiTarget") component["fields"]["putDelay"] = putDelay;
    }
    Engine::ObjectTemplate copy("Guide/HandHint", root);
    return Engine::Instantiate(copy, canvas->transform(), false)->GetComponent<GuideHintUiTarget>();
  }
  // The position counts from the canvas centre: {50, 20} on the 200 × 100 screen puts the
  // element's middle at (100 + 50, 50 + 20) = (150, 70), the point the tests tap.
  RectTransform* MakeTarget(const std::string& name, Vector2 at, Vector2 size) {
    return ui.MakeElement(name, canvas, at, size)->GetComponent<RectTransform>();
  }
  static Engine::Rect ScreenRect(const Engine::Component* c) {
    return RectTransformExtension::GetScreenRect(c->GetComponent<RectTransform>());
  }
  // Adds the rectangle's local centre to the position of its pivot, which gives the middle for any
  // pivot as long as nothing scales or turns the element. A 40 × 20 element whose pivot is its
  // lower left corner at (130, 60) has the local centre (20, 10), so the result is (150, 70).
  static Vector2 ScreenCentre(const Engine::Component* c) {
    auto* rect = c->GetComponent<RectTransform>();
    Engine::Vector3 p = c->transform()->position();
    return Vector2(p.x, p.y) + rect->rect().center();
  }

  // Parent of the elements from MakeTarget and of the hints from MakeHand.
  Engine::Canvas* canvas = nullptr;
};

TEST_F(GuideHintUiTargetTest, TemplateHidesTheHandAndListensOnTheClickArea) {
  GuideHintUiTarget* hint = ShowHand();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->put.Get(), nullptr);
  ASSERT_NE(hint->handImage.Get(), nullptr);
  EXPECT_FALSE(hint->put->activeSelf());
  EXPECT_TRUE(hint->handImage->raycastTarget);
  auto* trigger = hint->handImage->GetComponent<Engine::EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(trigger->triggers.size(), 1u);
  EXPECT_EQ(trigger->triggers[0]->eventID, Engine::EventTriggerType::PointerClick);
  EXPECT_FLOAT_EQ(hint->putDelay, 0.3f);
  // No frame has passed since the hint was made, so the clock still reads what OnEnable added the
  // delay to.
  EXPECT_FLOAT_EQ(hint->putTime, Engine::Time::unscaledTime() + 0.3f);
}

// The delay is real time: at 1/64 s the hand shows on the sixteenth frame after 0.25 s, also
// while the game is paused; enabling again re-arms the time but keeps the hand.
TEST_F(GuideHintUiTargetTest, HandShowsOnTheFirstFrameAtOrAfterTheDelay) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Engine::Time::SetTimeScale(scale);
    // 0.25 s is exactly 16 steps of 1/64 s, so the edge falls on a frame: 15 steps make about
    // 0.234 s and 16 make 0.25 s. The template's 0.3 s would fall between two frames, at 19.2
    // steps.
    GuideHintUiTarget* hint = MakeHand(0.25f);
    ui.tw.Step(15, kStep);
    EXPECT_FALSE(hint->put->activeSelf());
    ui.tw.Step(1, kStep);
    EXPECT_TRUE(hint->put->activeSelf());
    // Awake is what hides the hand, and enabling does not run it again. So the hand stays although
    // putTime now lies 0.25 s ahead.
    hint->SetEnabled(false);
    hint->SetEnabled(true);
    EXPECT_FLOAT_EQ(hint->putTime, Engine::Time::unscaledTime() + 0.25f);
    ui.tw.Step(1, kStep);
    EXPECT_TRUE(hint->put->activeSelf());
    Engine::Destroy(hint->gameObject());
    // The destruction needs a frame to be carried out; the second pass then starts without this
    // hint.
    ui.tw.Step(1, kStep);
  }
}

TEST_F(GuideHintUiTargetTest, TargetMadeLateIsPickedUpAndFollowed) {
  GuideHintUiTarget* hint = ShowHand();
  hint->targetPath = "UI/Start";
  Engine::Rect before = ScreenRect(hint->handImage.Get());
  // Far beyond the 0.3 s delay, with a lookup that finds nothing in each frame.
  ui.tw.StepSeconds(2.0, kStep);
  EXPECT_EQ(hint->target.Get(), nullptr);
  EXPECT_TRUE(hint->put->activeSelf()) << "the hand shows wherever it is";
  EXPECT_EQ(ScreenRect(hint->handImage.Get()), before) << "nothing is placed without a target";

  RectTransform* start = MakeTarget("Start", {50, 20}, {40, 20});
  ui.tw.Step(1, kStep);
  EXPECT_EQ(hint->target.Get(), start->gameObject());
  EXPECT_EQ(ScreenRect(hint->handImage.Get()), ScreenRect(start));
  EXPECT_EQ(hint->handImage->GetComponent<RectTransform>()->sizeDelta(), start->sizeDelta());
  // Update copies the target's size to the click area but not to the hand, so for the hand only
  // the centres have to agree.
  EXPECT_EQ(ScreenCentre(hint->put.Get()->transform()), ScreenCentre(start));

  // Moving an element that is already found shows that the placing is repeated each frame and not
  // done just once at the lookup.
  start->SetAnchoredPosition({-40, -10});
  ui.tw.Step(1, kStep);
  EXPECT_EQ(ScreenRect(hint->handImage.Get()), ScreenRect(start));
  EXPECT_EQ(ScreenCentre(hint->put.Get()->transform()), ScreenCentre(start));
}

TEST_F(GuideHintUiTargetTest, DestroyedTargetIsLookedUpAgainByPath) {
  GuideHintUiTarget* hint = ShowHand();
  hint->targetPath = "UI/Start";
  RectTransform* first = MakeTarget("Start", {50, 20}, {40, 20});
  ui.tw.Step(1, kStep);
  EXPECT_EQ(hint->target.Get(), first->gameObject());
  Engine::Destroy(first->gameObject());
  ui.tw.Step(2, kStep);
  EXPECT_EQ(hint->target.Get(), nullptr);
  // Another position and size than the first element, so matching rectangles prove that the new
  // one is followed and the old placement was not simply kept.
  RectTransform* second = MakeTarget("Start", {-50, -20}, {30, 30});
  ui.tw.Step(1, kStep);
  EXPECT_EQ(hint->target.Get(), second->gameObject());
  EXPECT_EQ(ScreenRect(hint->handImage.Get()), ScreenRect(second));
}

TEST_F(GuideHintUiTargetTest, TargetWithoutRectangleIsFoundButNotFollowed) {
  GuideHintUiTarget* hint = ShowHand();
  // An object without a RectTransform: Update stores it as the target, then skips the placing
  // because targetRect is null.
  GameObject::Create("Truck");
  hint->targetPath = "Truck";
  Engine::Rect before = ScreenRect(hint->handImage.Get());
  ui.tw.Step(1, kStep);
  EXPECT_NE(hint->target.Get(), nullptr);
  EXPECT_EQ(ScreenRect(hint->handImage.Get()), before);
}

TEST_F(GuideHintUiTargetTest, EachClickOnTheClickAreaCallsTheActionOnce) {
  GuideHintUiTarget* hint = ShowHand();
  hint->targetPath = "UI/Start";
  MakeTarget("Start", {50, 20}, {40, 20});  // screen x 130 to 170, y 60 to 80
  // Without this frame the click area would still lie where the template put it, and the taps
  // would miss it.
  ui.tw.Step(1, kStep);
  Tap({150, 70});  // no action yet: nothing happens
  // The action captures this pointer too, so its count outlives the reset below for as long as the
  // hint keeps the action.
  auto clicks = std::make_shared<int>(0);
  hint->SetClickAction([clicks] { ++*clicks; });
  std::weak_ptr<int> held = clicks;
  Tap({150, 70});
  EXPECT_EQ(*clicks, 1);
  // Close to the lower left corner at (130, 60): the click area takes the element's whole
  // rectangle, not just its middle.
  Tap({135, 62});
  EXPECT_EQ(*clicks, 2);
  Tap({20, 20});
  Tap({100, 50});
  EXPECT_EQ(*clicks, 2) << "clicks elsewhere do not count";
  clicks.reset();
  // The test has dropped its own pointer, so only the stored action can still hold the counter.
  EXPECT_FALSE(held.expired());
  Engine::Destroy(hint->gameObject());
  ui.tw.Step(1, kStep);
  EXPECT_TRUE(held.expired()) << "the action goes with the hint";
}

TEST_F(GuideHintUiTargetTest, ActionMayClearTheHintItCameFrom) {
  GuideHintUiTarget* hint = ShowHand();
  hint->targetPath = "UI/Start";
  MakeTarget("Start", {50, 20}, {40, 20});
  int clicks = 0;
  // The listener runs its own copy of the action, so clearing the hint from inside does not pull
  // the running function away.
  hint->SetClickAction([&clicks] {
    ++clicks;
    GuideObjectManager::GetInstance()->ClearHints();
  });
  ui.tw.Step(1, kStep);
  Engine::Ref<GameObject> made = hint->gameObject();
  Tap({150, 70});
  EXPECT_EQ(clicks, 1);
  // The hint is gone by the time Tap returns, so the second tap finds no click area and the count
  // stays at 1.
  EXPECT_EQ(made.Get(), nullptr);
  Tap({150, 70});
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuideHintUiTargetTest, ScriptsSetThePathAndTheAction) {
  MakeTarget("Start", {50, 20}, {40, 20});
  auto engine = MakeScripts();
  Engine::LogCapture log;
  engine->Eval<void>(R"(
    var guide = host.Orvo.GuideObjectManager.GetInstance();
    var hint = guide.ShowHints("", "Guide/HandHint").GetComponent("Orvo.GuideHintUiTarget");
    var seen = [hint.targetPath === null, hint.handImage.raycastTarget, hint.clickAction === null];
    hint.targetPath = "UI/Start";
    var clicks = 0;
    hint.SetClickAction(function () { clicks++; });
  )",
                     "hand");
  EXPECT_EQ(engine->Eval<std::string>("seen.join()", "hand"), "true,true,true");
  ui.tw.Step(1, kStep);
  Tap({150, 70});
  EXPECT_EQ(engine->Eval<int>("clicks", "hand"), 1);
  // Setting the path to null does not drop the target already found. The click area stays in
  // place, the tap still reaches it, and the new action makes the count 1 + 10 = 11.
  engine->Eval<void>("hint.clickAction = function () { clicks += 10; }; hint.targetPath = null;", "hand");
  Tap({150, 70});
  EXPECT_EQ(engine->Eval<int>("clicks", "hand"), 11);
  // With a null action the listener does nothing, so the tap leaves the count at 11.
  engine->Eval<void>("hint.clickAction = null;", "hand");
  Tap({150, 70});
  EXPECT_EQ(engine->Eval<int>("clicks", "hand"), 11);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
  EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

// A template that leaves out the hand or the click area gives a hint that does nothing, and bad
// values from scripts are refused as errors.
TEST_F(GuideHintUiTargetTest, IncompleteTemplatesAndBadScriptValues) {
  MakeTarget("Start", {50, 20}, {40, 20});
  Engine::ObjectTemplate bare("Guide/Bare", nlohmann::json::parse(R"({"name": "Bare", "components": [
      {"type": "Engine.RectTransform"}, {"type": "Orvo.GuideHintUiTarget"}]})"));
  Engine::LogCapture log;
  auto* hint = Engine::Instantiate(bare, canvas->transform(), false)->GetComponent<GuideHintUiTarget>();
  hint->targetPath = "UI/Start";
  int clicks = 0;
  hint->SetClickAction([&clicks] { ++clicks; });
  ui.tw.StepSeconds(0.5, kStep);
  // The delay is over by now, but with no click area Awake returned before it made a trigger, so
  // the tap has no listener to reach.
  Tap({150, 70});
  EXPECT_EQ(clicks, 0);
  // The lookup needs neither the hand nor the click area; only the placing does.
  EXPECT_NE(hint->target.Get(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);

  auto engine = MakeScripts();
  // Instantiated objects carry "(Clone)" after the template's name, hence the path. A refused
  // value reaches the script as an exception it can catch, while null is accepted and clears the
  // action.
  EXPECT_EQ(
      engine->Eval<std::string>(
          "var h = host.Engine.GameObject.Find('UI/Bare(Clone)').GetComponent('Orvo.GuideHintUiTarget');"
          "var seen = [];"
          "try { h.targetPath = 5; seen.push('taken'); } catch (e) { seen.push('refused'); }"
          "try { h.SetClickAction('not a function'); seen.push('taken'); } catch (e) { seen.push('refused'); "
          "}"
          "h.SetClickAction(null); seen.push(String(h.clickAction)); seen.join()",
          "bad"),
      "refused,refused,null");
}

// The documentation's example is what users copy: it must run.
TEST_F(GuideHintUiTargetTest, DocExampleRuns) {
  // The environment variable must name the source folder that holds docs.
  std::ifstream in(std::filesystem::path(std::getenv("ROADNEST_SOURCE_DIR")) / "docs/interface.md");
  ASSERT_TRUE(in);
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t section = doc.find("## The hand hint");
  ASSERT_NE(section, std::string::npos);
  // Skips the rest of the opening fence's line, so the code starts on the line after it and ends
  // right before the closing fence.
  size_t start = doc.find('\n', doc.find("```js", section)) + 1;
  std::string js = doc.substr(start, doc.find("```", start) - start);
  // Renamed before the example runs, so that the element's scene path is "Canvas/Start".
  canvas->gameObject()->SetName("Canvas");
  MakeTarget("Start", {50, 20}, {40, 20});
  auto engine = MakeScripts();
  Engine::LogCapture log;
  engine->Eval<void>(js, "docs");
  // 20 steps make 0.3125 s, just past the template's delay of 0.3 s.
  ui.tw.Step(20, kStep);
  Tap({150, 70});
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "start clicked"));
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
  // The listener does no more than call the action, so an empty hint area means that the example's
  // own action cleared it.
  EXPECT_EQ(GuideObjectManager::GetInstance()->GetGuideCanvas()->hints()->childCount(), 0u);
}

}  // namespace
