/*
 * Checks the overlay from the outside: tests place interface elements or a renderer, call the
 * manager or the overlay, advance frames with Step, and then look at windows, hit tests and click
 * counts. Stepping matters because a window's Start, the shrink and the destruction asked for by
 * Clear happen with frames, while the highlights list changes at once. Several tests repeat the
 * same calls through the script engine, so the bindings are covered too. Coordinates assume the
 * 200 × 100 screen, whose centre (100, 50) is the origin for element positions.
 */
#include "presentation/guide_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/rect_transform_extension.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/render_records.h"
#include "platform/render/renderer.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_test_support.h"
#include "presentation/guide_test_support.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"

using Engine::GameObject;
using Engine::Image;
using Engine::Input;
using Engine::RectTransform;
using Engine::Vector2;
using Orvo::GuideCanvas;
using Orvo::GuideObjectManager;

namespace {

// The game's own overlay templates on a 200 × 100 screen, with a main camera, an event system
// and an interface canvas holding the elements scripts point at.
class GuideOverlayTest : public GuideTest {
 protected:
  // The base class sets up first, because the canvas is made with its ui helper. The canvas has to
  // exist before MakeButton puts elements on it.
  void SetUp() override {
    GuideTest::SetUp();
    canvas = ui.MakeCanvas("UI");
  }

  // A button named name with a click counter.
  Engine::Button* MakeButton(const std::string& name, Vector2 at, Vector2 size, int* clicks) {
    Image* image = ui.MakeElement(name, canvas, at, size);
    auto* button = image->gameObject()->AddComponent<Engine::Button>();
    // The listener keeps the pointer, so the counter must outlive every tap in the test.
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
  // Asking for the overlay creates it when absent; a test that needs to know whether one exists
  // has to use GameObject::Find instead.
  GuideCanvas* Overlay() { return GuideObjectManager::GetInstance()->GetGuideCanvas(); }
  // Counts child objects, including those that Clear has marked but the frame's end has not yet
  // removed.
  size_t WindowCount() { return Overlay()->root()->childCount(); }

  Engine::Canvas* canvas = nullptr;
};

TEST_F(GuideOverlayTest, OverlayIsMadeOnceAtTheOriginAndNamed) {
  GuideCanvas* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject()->name(), "GuideCanvas");
  EXPECT_EQ(overlay->transform()->localScale().x, 1.0f);
  // The second request must return the same object, not another instance.
  EXPECT_EQ(Overlay(), overlay);
  EXPECT_NE(overlay->Mask.Get(), nullptr);
  EXPECT_NE(overlay->hints(), nullptr);
  // Root is a separate node in the template, so clearing its children leaves the rest of the
  // overlay in place.
  EXPECT_NE(overlay->root(), overlay->transform());
  EXPECT_FALSE(overlay->HitTestHighlights({100, 50}, nullptr));
}

TEST_F(GuideOverlayTest, TargetPathsAndHintPaths) {
  int clicks = 0;
  MakeButton("A", {0, 0}, {40, 20}, &clicks);
  struct Case {
    const char* targets;
    const char* hint;
    size_t windows;
    bool hintMade;
  };
  // B does not exist and adds no window. The canvas UI has a rectangle and counts as a target, and
  // a name given twice gets two windows, hence 3 for "UI|A|A". An unknown hint path costs only the
  // hint.
  for (const Case& c : {Case{"A|B", "Guide/GuideHighlight", 1, true}, Case{"A|B", "", 1, false},
                        Case{"A|", "Guide/GuideHighlight", 1, true}, Case{"", "", 0, false},
                        Case{"", "Guide/GuideHighlight", 0, true}, Case{"UI|A|A", "", 3, false},
                        Case{"A", "Guide/Missing", 1, false}}) {
    SCOPED_TRACE(std::string(c.targets) + " / " + c.hint);
    GuideObjectManager::GetInstance()->ClearHints();
    ui.tw.Step(1, kStep);  // the clearing happens at the end of the frame
    // The preceding step has already destroyed the last case's hint, so an empty hint path finds
    // none to return.
    GameObject* hint = GuideObjectManager::GetInstance()->ShowHints(c.targets, c.hint);
    EXPECT_EQ(Overlay()->highlights.size(), c.windows);
    EXPECT_EQ(hint != nullptr, c.hintMade);
    if (c.hintMade) {
      EXPECT_EQ(hint->transform()->parent(), Overlay()->hints());
    }
    // These windows were made after the Clear inside ShowHints, so the end of the frame must leave
    // them alone.
    ui.tw.Step(1, kStep);
    EXPECT_EQ(WindowCount(), c.windows);
  }
}

TEST_F(GuideOverlayTest, EmptyHintPathReturnsTheOldHintAlreadyOnItsWayOut) {
  auto* manager = GuideObjectManager::GetInstance();
  GameObject* first = manager->ShowHints("", "Guide/GuideHighlight");
  ASSERT_NE(first, nullptr);
  ui.tw.Step(1, kStep);
  // Held as a Ref because it is read again after the object is gone: ShowHints marks the old hint
  // for destruction, returns it, and the next step removes it.
  Engine::Ref<GameObject> again = manager->ShowHints("", "");
  EXPECT_EQ(again.Get(), first);
  ui.tw.Step(1, kStep);
  EXPECT_EQ(again.Get(), nullptr);
}

// The mask blocks outside the windows only while shown; an interface window lets clicks
// through to its element, and during the shrink (game time) it spans most of the screen.
TEST_F(GuideOverlayTest, MaskPassesClicksInsideWindowsOnly) {
  int inside = 0;
  int outside = 0;
  // Inside covers x 20 to 60 around 40. For the window to let a tap at x 115 through, it must
  // reach 75 to the right, so it has to be wider than 150; it starts at about 223.6.
  MakeButton("Inside", {-60, 0}, {40, 20}, &inside);
  MakeButton("Outside", {30, 0}, {40, 20}, &outside);  // x 110 to 150
  auto* manager = GuideObjectManager::GetInstance();
  manager->ShowHints("Inside", "");
  manager->Show();
  ui.tw.Step(1, kStep);  // the window's first frame: the large square
  Tap({115, 50});        // inside the shrinking window at the press and at the release
  EXPECT_EQ(outside, 1);
  ui.tw.Step(8, kStep);  // the shrink is over: the window has the element's size
  // The window now ends at x 60, so the mask takes this tap and the count stays at 1.
  Tap({115, 50});
  EXPECT_EQ(outside, 1);
  Tap({40, 50});
  EXPECT_EQ(inside, 1);
  // The manager's Hide stops the mask from blocking but leaves the overlay active, as the last
  // check confirms.
  manager->Hide();
  Tap({115, 50});
  EXPECT_EQ(outside, 2);
  EXPECT_TRUE(Overlay()->gameObject()->activeSelf());
}

TEST_F(GuideOverlayTest, ShrinkRunsInGameTime) {
  int outside = 0;
  int inside = 0;
  MakeButton("Inside", {-60, 0}, {40, 20}, &inside);
  MakeButton("Outside", {60, 0}, {40, 20}, &outside);
  auto* manager = GuideObjectManager::GetInstance();
  manager->ShowHints("Inside", "");
  manager->Show();
  // Stopped before the window's first frame, so Start still makes the large square but the tween
  // never advances from it.
  Engine::Time::SetTimeScale(0.0f);
  ui.tw.Step(32, kStep);
  GuideHighlight* window = Overlay()->highlights.at(0).Get();
  ASSERT_NE(window, nullptr);
  EXPECT_GT(window->rt->sizeDelta().x, 200.0f);
  EXPECT_TRUE(window->mask->enabled());
  // The frozen window reaches from its centre at 40 to about 40 + 111.8 = 151.8, which includes x
  // 145.
  Tap({145, 50});
  EXPECT_EQ(outside, 1);
  Engine::Time::SetTimeScale(1.0f);
  ui.tw.Step(8, kStep);
  EXPECT_FALSE(window->mask->enabled());
  // The tween ends at the diagonal, about 44.7; Update then puts the target's width of 40 back.
  EXPECT_FLOAT_EQ(window->rt->sizeDelta().x, 40.0f);  // the element's own size, kept every frame
  Tap({145, 50});
  EXPECT_EQ(outside, 1);
}

TEST_F(GuideOverlayTest, WindowHitTestedBeforeItsFirstFrameUsesItsOwnRectangle) {
  int inside = 0;
  MakeButton("Inside", {-60, 0}, {40, 20}, &inside);
  GuideObjectManager::GetInstance()->ShowHints("Inside", "");
  // No frame has run, so the window has no rt yet and HitTest fetches the rectangle that Show
  // placed, x 20 to 60.
  EXPECT_TRUE(Overlay()->HitTestHighlights({40, 50}, nullptr));
  EXPECT_FALSE(Overlay()->HitTestHighlights({160, 50}, nullptr));
}

TEST_F(GuideOverlayTest, DestroyedWindowLeavesNoTween) {
  int inside = 0;
  MakeButton("Inside", {-60, 0}, {40, 20}, &inside);
  auto* manager = GuideObjectManager::GetInstance();
  manager->ShowHints("Inside", "");
  ui.tw.Step(1, kStep);
  // The handle is kept so the tween can still be examined after its window is destroyed.
  Engine::TweenHandle tween = Overlay()->highlights.at(0)->AnimaTween;
  ASSERT_TRUE(tween && tween->IsActive());
  manager->ClearHints();
  ui.tw.Step(1, kStep);
  EXPECT_FALSE(tween->IsActive());
  // Killed, not completed: a completed tween would have run its handler on a window that is going
  // away.
  EXPECT_FALSE(tween->IsComplete());
}

TEST_F(GuideOverlayTest, MaskTestCreatesTheOverlay) {
  GameObject* go = GameObject::Create("LooseMask");
  go->AddComponent<RectTransform>();
  auto* mask = go->AddComponent<Orvo::GuideMask>();
  EXPECT_EQ(GameObject::Find("GuideCanvas"), nullptr);
  // The mask's own test builds the overlay, which has no windows yet, so the plain image test
  // gives the answer.
  EXPECT_TRUE(mask->IsRaycastLocationValid({10, 10}, nullptr));
  EXPECT_NE(GameObject::Find("GuideCanvas"), nullptr);
}

TEST_F(GuideOverlayTest, HandClicksOnlyTheFirstButtonBeneath) {
  int lower = 0;
  int upper = 0;
  MakeButton("Lower", {0, 0}, {60, 60}, &lower);
  // Made after Lower and so ahead of it in raycast order. All three elements contain the tap at
  // the screen centre, and the hand, made last, takes the hit itself.
  MakeButton("Upper", {0, 0}, {40, 40}, &upper);
  Image* hand = ui.MakeElement("Hand", canvas, {0, 0}, {20, 20});
  hand->gameObject()->AddComponent<GuideTargetHand>();
  Tap({100, 50});
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
}

TEST_F(GuideOverlayTest, NamesGoWithTheOverlayOnASceneLoad) {
  auto* manager = GuideObjectManager::GetInstance();
  manager->ShowCurrentGuideName("purpose", "step", "done");
  EXPECT_EQ(Overlay()->currentGuideStepName, "step");
  // The manager survives the load, but its Ref to the overlay does not, so the next request builds
  // a new overlay.
  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "Next");
  ui.tw.Step(1, kStep);
  GuideCanvas* fresh = Overlay();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->currentGuidePurposeName, "");
  EXPECT_EQ(fresh->currentGuideStepName, "");
  EXPECT_TRUE(fresh->highlights.empty());
  EXPECT_EQ(fresh->hint.Get(), nullptr);
}

TEST_F(GuideOverlayTest, MissingOverlayTemplateLogsAndDoesNothing) {
  // Points the resources at a folder without the overlay template.
  Engine::Resources::SetRoot(ui.tw.dataFolder());
  Engine::LogCapture log;
  auto* manager = GuideObjectManager::GetInstance();
  EXPECT_EQ(manager->GetGuideCanvas(), nullptr);
  EXPECT_EQ(manager->ShowHints("UI", "Guide/GuideHighlight"), nullptr);
  // This call and the next have no result to check; they must return without touching the absent
  // overlay.
  manager->Show();
  manager->ShowCurrentGuideName("a", "b", "c");
  EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Guide/GuideCanvas"));
}

// What a tutorial module does, including the null and odd arguments scripts pass.
TEST_F(GuideOverlayTest, ScriptsDriveTheOverlay) {
  int inside = 0;
  MakeButton("Inside", {-60, 0}, {40, 20}, &inside);
  auto engine = MakeScripts();
  auto eval = [&](const std::string& code) { return engine->Eval<std::string>(code, "test"); };
  // The trailing bar adds an empty piece that makes no window, and the null third name shows up as
  // the empty entry between two commas.
  EXPECT_EQ(eval("var m = host.Orvo.GuideObjectManager.GetInstance();"
                 "var h = m.ShowHints('Inside|', 'Guide/GuideHighlight'); m.Show();"
                 "m.ShowCurrentGuideName('p', 's', null);"
                 "var c = host.Engine.GameObject.Find('GuideCanvas').GetComponent('Orvo.GuideCanvas');"
                 "[h.name, c.currentGuideStepName, c.currentFinishedGuideStepName, c.Mask.raycastTarget,"
                 " c.highlightTemplate, c.root.name].join(',')"),
            "GuideHighlight(Clone),s,,true,Guide/GuideHighlight,Highlights");
  // Null for both paths clears the windows at once, so the point is in no window and the mask
  // accepts it, while the hint object still exists until the frame ends.
  EXPECT_EQ(
      eval("m.ShowHints(null, null).name + ',' + c.HitTestHighlights(new host.Engine.Vector2(1, 1), null)"
           " + ',' + c.Mask.IsRaycastLocationValid(new host.Engine.Vector2(1, 1), null)"),
      "GuideHighlight(Clone),false,true");  // the old hint, on its way out
  // The null target is skipped and Inside still gets its window, even though the hint path leads
  // to no template and the result is null.
  EXPECT_EQ(eval("String(c.Show([null, host.Engine.GameObject.Find('Inside')], '../../etc/passwd'))"),
            "null");
  EXPECT_EQ(Overlay()->highlights.size(), 1u);
  // BlockRaycast comes after the manager's Hide and wins, because neither Clear nor the overlay's
  // Hide touches the flag. The closing '' gives eval the string it converts.
  eval("m.Hide(); c.BlockRaycast(true); c.Clear(); c.Hide(); ''");
  EXPECT_FALSE(Overlay()->gameObject()->activeSelf());
  EXPECT_TRUE(Overlay()->Mask->raycastTarget);
}

// The overlay only holds its material for scripts: they read and write it, and nothing draws.
TEST_F(GuideOverlayTest, ScriptsHoldTheOverlayMaterial) {
  auto engine = MakeScripts();
  auto eval = [&](const std::string& code) { return engine->Eval<std::string>(code, "test"); };
  // Creates the overlay before the script searches for it by name.
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(eval("var c = host.Engine.GameObject.Find('GuideCanvas').GetComponent('Orvo.GuideCanvas');"
                 "String(c.material)"),
            "null");
  Overlay()->material =
      std::make_shared<Engine::Material>(std::make_shared<Engine::Shader>("Shaders/Luminosity"));
  // The value is written by name and read by ID to show that both reach the same property; a
  // property never set reads as 0.
  EXPECT_EQ(eval("var id = host.Engine.Shader.PropertyToID('_Amount'); c.material.SetFloat('_Amount', 0.5);"
                 "[c.material.shader.name, c.material.GetFloat(id), c.material.HasProperty(id),"
                 " c.material.GetFloat('_Other')].join()"),
            "Luminosity,0.5,true,0");
  EXPECT_EQ(Overlay()->material->GetFloat("_Amount"), 0.5f);
  eval("c.material = null; ''");
  EXPECT_EQ(Overlay()->material, nullptr);
}

// The documentation's example is what users copy: it must run.
TEST_F(GuideOverlayTest, DocExampleRuns) {
  // The environment variable must hold the root of the source tree, since the document is opened
  // relative to it.
  std::ifstream in(std::filesystem::path(std::getenv("ROADNEST_SOURCE_DIR")) / "docs/interface.md");
  ASSERT_TRUE(in);
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t section = doc.find("## The guide overlay");
  ASSERT_NE(section, std::string::npos);
  // Finds the first js block after the heading; the + 1 steps over the line break so that the code
  // starts on its own first line.
  size_t start = doc.find('\n', doc.find("```js", section)) + 1;
  std::string js = doc.substr(start, doc.find("```", start) - start);
  canvas->gameObject()->SetName("Canvas");
  int clicks = 0;
  MakeButton("Start", {0, 0}, {40, 20}, &clicks);
  auto engine = MakeScripts();
  Engine::LogCapture log;
  engine->Eval<void>(js, "docs");
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_FALSE(Overlay()->Mask->raycastTarget);
  // Cleared children go at the end of the frame, so the empty overlay can be seen only after a
  // step.
  ui.tw.Step(1, kStep);
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_EQ(Overlay()->hints()->childCount(), 0u);
}

// A renderer gets a window from its world bounds, placed once; after the shrink it is the square
// of the window's own diagonal, so clicks at its centre reach the game beneath the mask.
TEST_F(GuideOverlayTest, RendererTargetGetsAFixedWindow) {
  GameObject* truck = GameObject::Create("Truck");
  auto* body = truck->AddComponent<Engine::MeshRenderer>();
  body->localBounds = Engine::Bounds({0, 0, 0}, {2, 1, 2});
  // Starts before ShowHints because the rectangle is logged while the window is being made.
  Engine::LogCapture log;
  auto* manager = GuideObjectManager::GetInstance();
  manager->ShowHints("Truck", "");
  manager->Show();
  ASSERT_EQ(Overlay()->highlights.size(), 1u);
  auto* rootRect = Overlay()->root()->gameObject()->GetComponent<RectTransform>();
  Engine::Rect expected = RectTransformExtension::WorldBoundsToLocalRectInRectangle(rootRect, body->bounds());
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Highlight rect: " + expected.ToString()));
  GuideHighlight* window = Overlay()->highlights[0].Get();
  auto* rect = window->GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchoredPosition(), expected.center());
  EXPECT_EQ(rect->sizeDelta(), expected.size());
  // Moved after the window was placed; the checks below expect the old centre, since a window
  // without a target does not follow.
  truck->transform()->SetPosition({50, 50, 0});
  ui.tw.Step(16, kStep);
  Vector2 size = expected.size();
  // With no target to copy from, the size the tween ends on stays: a square whose side is the
  // diagonal of the placed rectangle.
  float d = std::sqrt(size.x * size.x + size.y * size.y);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, d);
  EXPECT_EQ(rect->anchoredPosition(), expected.center());
  EXPECT_TRUE(Overlay()->HitTestHighlights({100, 50}, nullptr));
  // The square reaches only d / 2 from its centre, so a point d away is outside.
  EXPECT_FALSE(Overlay()->HitTestHighlights({100 + d, 50}, nullptr));
}

TEST_F(GuideOverlayTest, ShowTakesTheInterfaceCameraWhenThereIsOne) {
  GuideCanvas* overlay = Overlay();
  overlay->planeDistance = 7.0f;
  overlay->Show({}, "");
  ASSERT_NE(overlay->canvas.Get(), nullptr);
  EXPECT_EQ(overlay->canvas->planeDistance, 7.0f);
  // No object called UICamera exists yet, so the canvas is left without a camera.
  EXPECT_EQ(overlay->canvas->worldCamera.Get(), nullptr);
  auto* uiCamera = GameObject::Create("UICamera")->AddComponent<Engine::Camera>();
  overlay->Show({}, "");
  EXPECT_EQ(overlay->canvas->worldCamera.Get(), uiCamera);
  // Destroyed immediately, so the next Show cannot find it by name.
  Engine::DestroyImmediate(uiCamera->gameObject());
  overlay->Hide();
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  overlay->Show({}, "");  // kept without one; Show activates the overlay again
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
}

// Over a 3D window the interface is not under the pointer, so the game's own taps and drags get
// it; outside, the blocking mask is, until the overlay stops blocking.
TEST_F(GuideOverlayTest, MaskOverAThreeDimensionalWindow) {
  GameObject* truck = GameObject::Create("Truck");
  truck->AddComponent<Engine::MeshRenderer>()->localBounds = Engine::Bounds({0, 0, 0}, {2, 1, 2});
  auto* manager = GuideObjectManager::GetInstance();
  manager->ShowHints("Truck", "");
  manager->Show();
  auto* system = Engine::EventSystem::current();
  // The interface canvas has no elements in this test, so a hit can come only from the overlay's
  // mask.
  auto over = [system](Vector2 at) {
    Engine::PointerEventData data(system);
    data.position = at;
    std::vector<Engine::RaycastResult> hits;
    system->RaycastAll(data, hits);
    return !hits.empty();
  };
  struct Case {
    int steps;
    Vector2 at;
    bool over;
  };
  // The window starts as a square of side 224 around the screen centre (the whole screen) and
  // shrinks to one of side 22.4.
  for (const Case& c : {Case{1, {100, 50}, false}, Case{0, {170, 50}, false}, Case{0, {5, 5}, false},
                        Case{16, {100, 50}, false}, Case{0, {170, 50}, true}, Case{0, {5, 5}, true}}) {
    // Zero steps test another point in the same frame. At first the square reaches from x −11.8 to
    // 211.8, so even (5, 5) is open; after 16 steps it covers about 88.8 to 111.2, and x 170 is
    // blocked.
    ui.tw.Step(c.steps, kStep);
    EXPECT_EQ(over(c.at), c.over) << c.steps << ": " << c.at.x << ", " << c.at.y;
  }
  manager->Hide();
  EXPECT_FALSE(over({170, 50}));
}

}  // namespace
