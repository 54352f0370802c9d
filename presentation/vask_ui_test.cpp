/*
 * Tests the placement panel and its income bubbles in a scene loaded from JSON, frame by frame.
 * The fixture registers the component types, writes sprites and materials into the test world's
 * folder and fixes a 1080 x 1920 screen, all before Load builds the scene from a seeded random
 * generator. The tests then drive the panel by calling its methods, invoking buttons or simulating
 * the mouse, advance time with tw.Step, and read the outcome from models, texts, tweens and the
 * log. Screen facts, input and resource root are shared by the whole process, so the destructor
 * puts them back.
 */
#include "presentation/vask_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/register_physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/tween/ease.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text_component.h"
#include "platform/ui/ui_test_support.h"
#include "presentation/register_presentation.h"
#include "presentation/vask_zq.h"

namespace {

// A power of two, so frame times add up without rounding: 16 frames are exactly 0.25 s and 32
// frames exactly 0.5 s. The exact comparisons at the end of a slide or a coin's time rely on this.
constexpr double kStep = 1.0 / 64.0;

// Three kinds over four plots. The camera rig looks down at 45° onto the plots at x -10, 0, 10
// and 20 (the last one off screen); 48 pixels a unit on a 1080 x 1920 screen.
const char* const kScene = R"({"objects": [
  {"name": "CameraRig", "children": [{"name": "Main Camera", "tag": "MainCamera",
    "transform": {"position": [0, 20, -20], "rotation": [45, 0, 0]},
    "components": [{"type": "Engine.Camera", "fields": {"orthographic": true, "orthographicSize": 20}}]}]},
  {"name": "空地", "children": [
    {"name": "0", "transform": {"position": [-10, 0, 0]}, "components": [{"type": "Engine.BoxCollider", "fields": {"size": [6, 1, 6]}}]},
    {"name": "1", "transform": {"position": [0, 0, 0]}, "components": [{"type": "Engine.BoxCollider", "fields": {"size": [6, 1, 6]}}]},
    {"name": "2", "transform": {"position": [10, 0, 0]}, "components": [{"type": "Engine.BoxCollider", "fields": {"size": [6, 1, 6]}}]},
    {"name": "3", "transform": {"position": [20, 0, 0]}, "components": [{"type": "Engine.BoxCollider", "fields": {"size": [6, 1, 6]}}]}]},
  {"name": "Fence", "transform": {"position": [0, 0, 8]}, "children": [{"name": "1",
    "components": [{"type": "Engine.BoxCollider", "fields": {"size": [4, 4, 1]}}]}]},
  {"name": "Buildings", "children": [
    {"name": "Cafe", "components": [{"type": "Engine.MeshRenderer"}], "children": [{"name": "Roof", "components": [{"type": "Engine.MeshRenderer"}]}]},
    {"name": "Garage", "components": [{"type": "Engine.MeshRenderer"}]},
    {"name": "Motel", "components": [{"type": "Engine.MeshRenderer"}]}]},
  {"name": "EventSystem", "components": [{"type": "Engine.EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"}], "children": [
    {"name": "Bubbles", "components": [{"type": "Engine.RectTransform"}]},
    {"name": "Bubble", "active": false, "components": [
      {"type": "Engine.RectTransform", "fields": {"sizeDelta": [120, 120]}},
      {"type": "Engine.Image"},
      {"type": "Engine.Button", "fields": {"onClick": [{"ref": "Canvas/Bubble", "component": "VaskZQ", "method": "Click"}]}},
      {"type": "VaskZQ", "fields": {"img": {"ref": "Canvas/Bubble"}, "txt": {"ref": "Canvas/Bubble/Amount"},
                                    "icon": {"ref": "Canvas/Bubble/Icon"}}}],
     "children": [
      {"name": "Icon", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image", "fields": {"raycastTarget": false}},
        {"type": "Engine.Animator", "fields": {"states": ["Idle", "Show", "Add"]}}]},
      {"name": "Amount", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text", "fields": {"raycastTarget": false}}]}]},
    {"name": "Mask", "active": false, "components": [
      {"type": "Engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Engine.Image"}]},
    {"name": "Panel", "components": [
      {"type": "Engine.RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                                  "sizeDelta": [1080, 700], "anchoredPosition": [0, -750]}},
      {"type": "Engine.Image"}],
     "children": [
      {"name": "List", "components": [{"type": "Engine.RectTransform"},
        {"type": "Engine.HorizontalLayoutGroup", "fields": {"spacing": 10, "childControlWidth": false, "childControlHeight": false,
                                                           "childForceExpandWidth": false, "childForceExpandHeight": false}}]},
      {"name": "加号", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]},
      {"name": "Item", "active": false, "components": [
        {"type": "Engine.RectTransform", "fields": {"sizeDelta": [100, 140]}}, {"type": "Engine.Image"}, {"type": "Engine.Button"}],
       "children": [
        {"name": "名字", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
        {"name": "等级", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
        {"name": "边框", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]},
        {"name": "图片", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]}]},
      {"name": "Info", "components": [{"type": "Engine.RectTransform"}], "children": [
        {"name": "名字", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
        {"name": "图片", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]},
        {"name": "等级", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]},
      {"name": "Confirm", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"},
        {"type": "Engine.Button", "fields": {"onClick": [{"ref": "Placement", "component": "VaskUI", "method": "Confirm"}]}}],
       "children": [{"name": "Text", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]}]}]},
  {"name": "Placement", "components": [{"type": "VaskUI", "fields": {
    "zqParent": {"ref": "Canvas/Bubbles"}, "zqUITemplate": {"ref": "Canvas/Bubble"}, "uiRoot": {"ref": "Canvas/Panel"},
    "buildTemplateRoot": {"ref": "Buildings"}, "buildRoot": {"ref": "空地"}, "buildUIParent": {"ref": "Canvas/Panel/List"},
    "buildUITemplate": {"ref": "Canvas/Panel/Item"},
    "sprites": [{"asset": "Kinds/Cafe"}, {"asset": "Kinds/Garage"}, {"asset": "Kinds/Motel"}],
    "shadow": {"asset": "Kinds/Shadow"}, "normal": {"asset": "Kinds/Normal"},
    "mask": {"ref": "Canvas/Mask"}, "buildInfo": {"ref": "Canvas/Panel/Info"},
    "comfirmText": {"ref": "Canvas/Panel/Confirm/Text"}}}]}
]})";

// ui points into the loaded scene: it is null until Load has run, and after a World::Reset it must
// be fetched again by another Load.
class VaskUITest : public ::testing::Test {
 protected:
  VaskUITest() : saved_(Engine::Application::Facts()) {
    // Component types must be known before LoadSceneFromJson meets their names in kScene.
    Engine::RegisterPlatformUi(tw.registry());
    Engine::RegisterUiText(tw.registry());
    Engine::RegisterPlatformCamera(tw.registry());
    Engine::RegisterPlatformPhysics(tw.registry());
    Engine::RegisterPlatformRender(tw.registry());
    Engine::RegisterPlatformAnim(tw.registry());
    RegisterPresentation(tw.registry());
    Engine::ApplicationFacts facts = saved_;
    facts.screenWidth = 1080;
    facts.screenHeight = 1920;
    Engine::Application::SetFacts(facts);
    // The sizes differ between kinds, so a picture that took its size from the wrong sprite would
    // be noticed.
    Write("Resources/Kinds/Cafe.png", Engine::PngHeader(80, 60));
    Write("Resources/Kinds/Garage.png", Engine::PngHeader(90, 70));
    Write("Resources/Kinds/Motel.png", Engine::PngHeader(64, 64));
    Write("Resources/Kinds/Shadow.mat", R"({"floats": {"_Alpha": 0.5}})");
    Write("Resources/Kinds/Normal.mat", "{}");
    Engine::Resources::SetRoot(tw.dataFolder());
  }
  ~VaskUITest() override {
    Engine::Input::Clear();
    Engine::Resources::Reset();
    Engine::Application::SetFacts(saved_);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    auto file = tw.dataFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Loads the scene with the random generator seeded and runs its first frame.
  void Load(int seed = 7, const char* scene = kScene) {
    // Seeding comes before loading because the panel draws its made-up data while the scene
    // starts; a test that seeds the same way can replay those draws.
    Engine::Random::InitState(seed);
    Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(scene), "Placement");
    ui = Engine::GameObject::Find("Placement")->GetComponent<VaskUI>();
    ASSERT_NE(ui, nullptr);
    tw.Step(1, kStep);
  }
  // The object at the path, inactive ones too; a missing one fails the test.
  Engine::Transform* Find(const std::string& path) {
    const size_t slash = path.find('/');
    // The first path segment names a root object and the rest is looked up below it:
    // "Canvas/Panel/List" finds "Canvas" and then "Panel/List". It throws because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    Engine::GameObject* root = Engine::GameObject::Find(path.substr(0, slash));
    Engine::Transform* found = !root                        ? nullptr
                               : slash == std::string::npos ? root->transform()
                                                            : root->transform()->Find(path.substr(slash + 1));
    if (!found) throw std::runtime_error("no object " + path);
    return found;
  }
  template <class T>
  T* Get(const std::string& path) {
    // Throws like Find, so callers may dereference the result without a check.
    T* found = Find(path)->gameObject()->GetComponent<T>();
    if (!found) throw std::runtime_error("no component on " + path);
    return found;
  }
  std::string Caption() { return Get<Engine::TextComponent>("Canvas/Panel/Confirm/Text")->text; }
  // Needs a valid kind, since Model returns nullptr for any other index.
  Engine::Vector3 ModelAt(int kind) { return ui->Model(kind)->position(); }
  // Looks at the renderer on the model itself; renderers on its children, such as the Roof of
  // Cafe, need a check of their own.
  const std::shared_ptr<Engine::Material>& MaterialOf(int kind) {
    return ui->Model(kind)->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial;
  }
  // The kind buttons are found by their object names "0", "1" and "2", so this throws for a button
  // that a test has renamed. It reads the frame's own switch, which can be on while the whole
  // button is hidden.
  bool FrameShown(int kind) {
    return Find("Canvas/Panel/List/" + std::to_string(kind) + "/边框")->gameObject()->activeSelf();
  }
  bool ItemShown(int kind) {
    return Find("Canvas/Panel/List/" + std::to_string(kind))->gameObject()->activeSelf();
  }
  // Uses the camera where it stands now, so the result is out of date as soon as the rig moves.
  Engine::Vector2 Screen(const Engine::Vector3& world) {
    Engine::Vector3 p = Engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  float PanelY() { return ui->uiRoot.Get()->anchoredPosition().y; }
  // Bubbles come in child order, which is kind order, so the result can be indexed by kind.
  std::vector<VaskZQ*> Bubbles() {
    std::vector<VaskZQ*> out;
    for (Engine::Transform* t : Find("Canvas/Bubbles")->children())
      out.push_back(t->gameObject()->GetComponent<VaskZQ>());
    return out;
  }
  // Places kind on plot through the panel, as a player does, and lets the panel close.
  void Place(int plot, int kind) {
    // The plot has to be chosen first, because without one OnSelectUI merely marks the kind. Each
    // wait of 40 frames is 0.625 s and so outlasts the 0.5 s slide; the panel is fully open when
    // Confirm closes it.
    ui->OnClickModel(plot);
    ui->OnSelectUI(kind);
    tw.Step(40, kStep);
    ui->Confirm();
    tw.Step(40, kStep);
  }

  Engine::TestWorld tw;
  VaskUI* ui = nullptr;

 private:
  Engine::ApplicationFacts saved_;
};

// Replays the random draws of the panel's start and compares them with what the buttons and
// bubbles received, for several seeds so that a lucky match does not hide a wrong order.
TEST_F(VaskUITest, CreationDrawsEachKindsDataInOrderAndBuildsItsButtonAndBubble) {
  for (int seed : {7, 12345, -3}) {
    SCOPED_TRACE(seed);
    // Clears the scene of the previous seed, so that lookups by name cannot find its objects.
    Engine::World::Reset();
    Load(seed);
    // The same draws, in the order level, money, time, count per kind, with inclusive ranges.
    Engine::Random::InitState(seed);
    std::vector<VaskZQ*> bubbles = Bubbles();
    // Must stop the test here, because the loop indexes bubbles by kind.
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(ui->buildingNames, (std::vector<std::string>{"Cafe", "Garage", "Motel"}));
    for (int kind = 0; kind < 3; ++kind) {
      // These four draws must stay in this order, one kind after the other: an added, dropped or
      // swapped draw shifts the values that follow it.
      const int level = Engine::Random::Range(1, 10);
      const int money = Engine::Random::Range(10, 30);
      // Time goes in half seconds and count in fives: a draw of 3 gives 1.5 s a coin, and a draw
      // of 4 gives a limit of 20 coins.
      const float time = static_cast<float>(Engine::Random::Range(1, 5)) * 0.5f;
      const int count = Engine::Random::Range(2, 10) * 5;
      const std::string item = "Canvas/Panel/List/" + std::to_string(kind);
      EXPECT_EQ(Get<Engine::TextComponent>(item + "/等级")->text, "LV." + std::to_string(level));
      EXPECT_EQ(Get<Engine::TextComponent>(item + "/名字")->text, ui->buildingNames[kind]);
      EXPECT_FALSE(FrameShown(kind));
      EXPECT_TRUE(ItemShown(kind));
      EXPECT_EQ(Get<Engine::Image>(item + "/图片")->sprite, ui->sprites[kind]);
      // The picture takes the sprite's own size, 80 x 60 for Cafe as written in its PNG header.
      EXPECT_EQ(Engine::RectTransform::Of(Find(item + "/图片"))->sizeDelta(),
                Engine::Vector2(ui->sprites[kind]->rect().width, ui->sprites[kind]->rect().height));
      // The list holds the Button of the copy in the panel, not the one on the inactive template.
      EXPECT_EQ(ui->buildUIList[kind].Get(), Get<Engine::Button>(item));
      VaskZQ* bubble = bubbles[kind];
      EXPECT_EQ(bubble->ui.Get(), ui);
      EXPECT_EQ(bubble->follow, kind);
      EXPECT_TRUE(bubble->gameObject()->activeSelf());
      EXPECT_EQ(bubble->money, money);
      EXPECT_EQ(bubble->time, time);
      EXPECT_EQ(bubble->count, count);
      EXPECT_GE(level, 1);
      EXPECT_LE(level, 9);
      EXPECT_FALSE(bubble->active);
      EXPECT_EQ(bubble->transform()->localScale(), Engine::Vector3(0, 0, 0))
          << "hidden while the kind stands nowhere";
      // Parked with the normal material after the first frame.
      EXPECT_EQ(ModelAt(kind), VaskUI::kParked);
      EXPECT_EQ(MaterialOf(kind), ui->normal);
    }
    // The material has to reach renderers below the model as well, or a preview would be shaded
    // only in part.
    EXPECT_EQ(ui->Model(0)->Find("Roof")->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial,
              ui->normal);
    // The plus button follows the kind buttons; every plot starts empty.
    Engine::Transform* list = Find("Canvas/Panel/List");
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->GetChild(3)->gameObject()->name(), "加号");
    EXPECT_EQ(ui->dict, (std::map<int, int>{{0, -1}, {1, -1}, {2, -1}, {3, -1}}));
    EXPECT_EQ(ui->buildIndex, -1);
    EXPECT_FALSE(Find("Canvas/Mask")->gameObject()->activeSelf());
  }
  // The list is as wide as its buttons (3 × 100 and the plus, 3 gaps of 10), one frame after its pass.
  tw.Step(1, kStep);
  EXPECT_EQ(Engine::RectTransform::Of(Find("Canvas/Panel/List"))->sizeDelta(), Engine::Vector2(430, 0));
}

// Follows a whole visit to an empty plot that ends in Cancel. Kind 0 is offered because no kind is
// placed yet, and dict keeps -1 throughout since the choice is never confirmed.
TEST_F(VaskUITest, AnEmptyPlotOpensWithTheFirstFreeKindPreviewed) {
  Load();
  // Taken before the click, as the rig flies to the plot and has to return to this point after
  // Cancel.
  const Engine::Vector3 rigStart = Find("CameraRig")->position();
  ui->OnClickModel(1);
  EXPECT_EQ(ui->buildIndex, 1);
  EXPECT_EQ(ui->uiId, 0);
  EXPECT_EQ(ui->lastUIId, 0);
  EXPECT_EQ(Caption(), "开业");
  EXPECT_TRUE(FrameShown(0));
  EXPECT_FALSE(FrameShown(1));
  EXPECT_EQ(ModelAt(0), Find("空地/1")->position());
  EXPECT_EQ(MaterialOf(0), ui->shadow);
  EXPECT_EQ(Get<Engine::TextComponent>("Canvas/Panel/Info/名字")->text, "Cafe");
  // The level is random, so the detail area is compared with the button's text instead of a fixed
  // value.
  EXPECT_EQ(Get<Engine::TextComponent>("Canvas/Panel/Info/等级")->text,
            Get<Engine::TextComponent>("Canvas/Panel/List/0/等级")->text);
  EXPECT_EQ(Get<Engine::Image>("Canvas/Panel/Info/图片")->sprite, ui->sprites[0]);
  // The panel slides up from -750 with OutBack, showing the mask at the end; the rig follows.
  EXPECT_EQ(PanelY(), -750.0f);
  tw.Step(16, kStep);  // 0.25 s
  // 16 frames are half of the slide, hence the progress of 0.5. OutBack runs past its target
  // before it settles, so the panel may stand above 0 here; that is why the curve is asked and no
  // straight-line value is used.
  EXPECT_NEAR(PanelY(), -750.0f + 750.0f * Engine::EaseValue(Engine::Ease::OutBack, 0.5f), 1e-3f);
  EXPECT_FALSE(Find("Canvas/Mask")->gameObject()->activeSelf());
  tw.Step(16, kStep);
  // At 32 frames the slide has ended and the value must be exactly 0. The mask was still off half
  // way, so it belongs to the end of the slide.
  EXPECT_EQ(PanelY(), 0.0f);
  EXPECT_TRUE(Find("Canvas/Mask")->gameObject()->activeSelf());
  EXPECT_EQ(Find("CameraRig")->position(), Find("空地/1")->position());

  // Another kind for the empty plot: the first goes back to its park, the new one is previewed.
  ui->OnSelectUI(2);
  EXPECT_EQ(Caption(), "开业");
  EXPECT_EQ(ModelAt(0), VaskUI::kParked);
  EXPECT_EQ(ModelAt(2), Find("空地/1")->position());
  EXPECT_FALSE(FrameShown(0));
  EXPECT_TRUE(FrameShown(2));

  // Cancel slides the panel down with InBack and flies the rig back; the mask goes at the end.
  ui->Cancel();
  // Checked before any frame runs: the model returns to its park and its normal material inside
  // Cancel itself, while the panel and the rig still have to move.
  EXPECT_EQ(ModelAt(2), VaskUI::kParked) << "the preview ends";
  EXPECT_EQ(MaterialOf(2), ui->normal);
  tw.Step(16, kStep);
  // The way down starts at 0, so the position is simply -750 times the eased progress.
  EXPECT_NEAR(PanelY(), -750.0f * Engine::EaseValue(Engine::Ease::InBack, 0.5f), 1e-3f);
  tw.Step(16, kStep);
  EXPECT_EQ(PanelY(), -750.0f);
  EXPECT_EQ(Find("CameraRig")->position(), rigStart);
  EXPECT_FALSE(Find("Canvas/Mask")->gameObject()->activeSelf());
  EXPECT_EQ(ui->dict.at(1), -1) << "nothing placed";

  // A closed panel does not close again.
  ui->Cancel();
  // One frame is enough, since a slide started again from the open position would show at once as
  // a value other than -750.
  tw.Step(1, kStep);
  EXPECT_EQ(PanelY(), -750.0f);
}

// The caption tells the two cases apart: choosing the kind that the plot already holds means an
// upgrade, choosing another means a replacement.
TEST_F(VaskUITest, APlotHoldingAKindUpgradesItOrReplacesItWithAnother) {
  Load();
  Place(1, 1);
  EXPECT_EQ(ui->dict.at(1), 1);
  EXPECT_EQ(ModelAt(1), Find("空地/1")->position());
  EXPECT_EQ(MaterialOf(1), ui->normal);
  EXPECT_FALSE(ItemShown(1)) << "a placed kind is not offered again";
  EXPECT_TRUE(ItemShown(0));

  // Clicking a plot that holds a kind selects that kind, here 1, and not the first free one, which
  // would be 0.
  ui->OnClickModel(1);
  EXPECT_EQ(ui->uiId, 1);
  EXPECT_EQ(Caption(), "升级");
  EXPECT_FALSE(ItemShown(1));
  // The frame is switched on although its button stays hidden; both are read through their own
  // switches.
  EXPECT_TRUE(FrameShown(1));
  EXPECT_EQ(ModelAt(1), Find("空地/1")->position());
  EXPECT_EQ(MaterialOf(1), ui->normal) << "an upgrade previews nothing";

  // The preview takes the place of the standing building, so kind 1 is parked before anything is
  // confirmed. Otherwise two models would share the plot.
  ui->OnSelectUI(2);
  EXPECT_EQ(Caption(), "替换");
  EXPECT_EQ(ModelAt(1), VaskUI::kParked);
  EXPECT_EQ(ModelAt(2), Find("空地/1")->position());
  EXPECT_EQ(MaterialOf(2), ui->shadow);
  EXPECT_FALSE(FrameShown(1));
  EXPECT_TRUE(FrameShown(2));
  // A second change of mind must park the previous preview, kind 2, and still count as a
  // replacement, because the plot holds kind 1.
  ui->OnSelectUI(0);
  EXPECT_EQ(Caption(), "替换");
  EXPECT_EQ(ModelAt(2), VaskUI::kParked);
  EXPECT_EQ(ModelAt(0), Find("空地/1")->position());

  tw.Step(40, kStep);
  ui->Confirm();
  // No frame passes between Confirm and these checks: the plot's entry, the models and the offered
  // buttons change within the call. Kind 1 is free again and returns to the list, while kind 0
  // leaves it.
  EXPECT_EQ(ui->dict.at(1), 0);
  EXPECT_EQ(ModelAt(0), Find("空地/1")->position());
  EXPECT_EQ(MaterialOf(0), ui->normal);
  EXPECT_EQ(ModelAt(1), VaskUI::kParked);
  EXPECT_TRUE(ItemShown(1));
  EXPECT_FALSE(ItemShown(0));
}

// Four plots and three kinds leave plot 3 with nothing to offer. The selection is then -1, and
// confirming it writes the value that stands for an empty plot.
TEST_F(VaskUITest, WithEveryKindPlacedAnEmptyPlotConfirmsMinusOne) {
  Load();
  Place(0, 0);
  Place(1, 1);
  Place(2, 2);
  ui->OnClickModel(3);
  EXPECT_EQ(ui->uiId, -1);
  EXPECT_EQ(Caption(), "开业");
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_FALSE(ItemShown(kind));
    EXPECT_EQ(MaterialOf(kind), ui->normal) << "nothing is previewed";
    // Each kind was placed on the plot with the same number, so one index serves for both.
    EXPECT_EQ(ModelAt(kind), Find("空地/" + std::to_string(kind))->position());
  }
  tw.Step(40, kStep);
  ui->Confirm();
  EXPECT_EQ(ui->dict.at(3), -1) << "the plot stays empty";
  // That error belongs to confirming without a plot; here plot 3 is chosen and only the kind is
  // lacking.
  EXPECT_FALSE(tw.log().Contains(Engine::LogType::Error, "没有选中空地"));
}

// Without a chosen plot a kind can be marked and described, but no model moves and Confirm must
// leave dict and the panel alone.
TEST_F(VaskUITest, ConfirmingWithoutAPlotLogsAndChoosingAKindThenOnlyMarksIt) {
  Load();
  ui->OnSelectUI(1);
  EXPECT_TRUE(FrameShown(1));
  EXPECT_EQ(Get<Engine::TextComponent>("Canvas/Panel/Info/名字")->text, "Garage");
  // The scene gives the confirm text no content, so an empty caption shows that OnSelectUI did not
  // set one.
  EXPECT_EQ(Caption(), "") << "the caption stays";
  EXPECT_EQ(ModelAt(1), VaskUI::kParked);
  ui->OnSelectUI(2);
  EXPECT_FALSE(FrameShown(1)) << "the earlier mark goes";
  EXPECT_TRUE(FrameShown(2));
  EXPECT_EQ(ModelAt(2), VaskUI::kParked);

  ui->Confirm();
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "没有选中空地"));
  EXPECT_EQ(ui->dict, (std::map<int, int>{{0, -1}, {1, -1}, {2, -1}, {3, -1}}));
  // Waits longer than a slide takes, so that one started by mistake would have been seen.
  tw.Step(40, kStep);
  EXPECT_EQ(PanelY(), -750.0f);
}

// Drives Update with the real mouse path, from pointer position over the ray to the plot. The
// steps build on each other: the later checks need the open panel, the mask and the moved rig left
// by the earlier ones.
TEST_F(VaskUITest, TheHeldMouseOverAPlotRestartsTheSlideEveryFrame) {
  Load();
  Engine::Camera* camera = Engine::Camera::main();
  const Engine::Vector3 plot = camera->WorldToScreenPoint(Find("空地/2")->position());
  // Plot 2 lies 10 units right of the camera's centre: 10 x 48 = 480 pixels from the middle at
  // 540, that is x 1020, still inside the 1080 wide screen.
  EXPECT_NEAR(plot.x, 540.0f + 480.0f, 1e-2f);
  Engine::Input::SetMousePosition({plot.x, plot.y});
  tw.Step(1, kStep);
  EXPECT_EQ(ui->buildIndex, -1) << "no button held, no ray";
  Engine::Input::SetMouseButton(0, true);
  tw.Step(1, kStep);
  EXPECT_EQ(ui->buildIndex, 2);
  // The first held frame starts the slide but does not move the panel yet; its first step comes in
  // the next frame.
  EXPECT_EQ(PanelY(), -750.0f);
  // Each held frame puts the panel back to -750 and starts another slide (and camera flight);
  // the pointer follows the plot as the camera flies towards it.
  const size_t running = Engine::RunningTweenCount();
  // One frame is 1/64 s of a 0.5 s slide, so the progress given to the curve is 1/32.
  const float oneFrame =
      -750.0f + 750.0f * Engine::EaseValue(Engine::Ease::OutBack, static_cast<float>(kStep / 0.5));
  for (int held = 1; held <= 9; ++held) {
    // The pointer has to be placed again in every pass, as the flying camera shifts the plot on
    // the screen and a still pointer would slip off it.
    Engine::Input::SetMousePosition(Screen(Find("空地/2")->position()));
    tw.Step(1, kStep);
    // Two tweens are added a frame, the slide and the flight. None has ended after nine frames, so
    // the ninth pass expects 18 more than at the start.
    EXPECT_EQ(Engine::RunningTweenCount(), running + 2 * held) << held;
    // Only here is a single slide at work; from the next pass on several run on the same panel and
    // the value depends on all of them.
    if (held == 1) {
      EXPECT_NEAR(PanelY(), oneFrame, 1e-3f) << "the first slide's first step";
    }
    EXPECT_LT(PanelY(), 0.0f) << held;
  }
  // The panel is open once the slide of the last held frame has run its 0.5 s.
  Engine::Input::SetMouseButton(0, false);
  // The slide of the last held frame needs 32 frames. After 31 it is one step short of its end,
  // and the 32nd puts the panel exactly on 0.
  tw.Step(31, kStep);
  EXPECT_NE(PanelY(), 0.0f);
  tw.Step(1, kStep);
  EXPECT_EQ(PanelY(), 0.0f);
  EXPECT_TRUE(Find("Canvas/Mask")->gameObject()->activeSelf());
  tw.Step(8, kStep);

  // Over the mask (an interface object) the held mouse casts no ray.
  ui->buildIndex = -1;
  Engine::Input::SetMousePosition(Screen(Find("空地/1")->position()));
  Engine::Input::SetMouseButton(0, true);
  tw.Step(3, kStep);
  EXPECT_EQ(ui->buildIndex, -1);
  Engine::Input::SetMouseButton(0, false);
  tw.Step(1, kStep);

  // A hit under another root is not a plot, even when its name is a plot's number.
  Find("Canvas/Mask")->gameObject()->SetActive(false);
  // With the rig over plot 2 the fence, 10 units to the left, appears at x 540 - 480 = 60, still
  // on the screen and above the 700 high panel.
  Engine::Input::SetMousePosition(Screen(Find("Fence/1")->position()));
  Engine::Input::SetMouseButton(0, true);
  tw.Step(2, kStep);
  EXPECT_EQ(ui->buildIndex, -1);
}

// Runs one bubble through its whole cycle. The random settings are overwritten before the kind is
// placed, so that the frame counts below are known.
TEST_F(VaskUITest, ABubbleFillsToItsCountStaysFullUntilCollectedAndStartsAgain) {
  Load();
  VaskZQ* bubble = Bubbles()[1];
  bubble->time = 0.5f;  // 32 frames of 1/64 s a coin
  bubble->count = 10;
  bubble->money = 12;
  Place(0, 1);
  Engine::Animator* icon = bubble->icon.Get();
  Engine::TextComponent* amount = bubble->txt.Get();
  Engine::Image* ring = bubble->img.Get();
  EXPECT_TRUE(bubble->active);
  EXPECT_EQ(bubble->transform()->localScale(), Engine::Vector3(0.8f, 0.8f, 0.8f));
  // The point 10 units above the plot matches the raise that VaskZQ::Update adds to the model's
  // position.
  const Engine::Vector3 over =
      Engine::Camera::main()->WorldToScreenPoint(Find("空地/0")->position() + Engine::Vector3(0, 10, 0));
  EXPECT_NEAR(bubble->transform()->position().x, over.x, 1e-3f);
  EXPECT_NEAR(bubble->transform()->position().y, over.y, 1e-3f);
  EXPECT_EQ(Bubbles()[0]->transform()->localScale(), Engine::Vector3(0, 0, 0));

  // Placing took 80 frames; the bubble counts from when it became active.
  const int before = bubble->counter;
  EXPECT_GE(before, 1);
  EXPECT_TRUE(amount->enabled());
  // Forgets the plays made so far, so that the last entry below stems from the coins gathered
  // here.
  icon->ClearPlayCalls();
  // With one coin gathered this waits 32 x 9 = 288 frames, enough for the nine that are left.
  tw.Step(32 * (10 - before), kStep);
  EXPECT_EQ(bubble->counter, 10);
  // Ten coins of 12 make 120.
  EXPECT_EQ(bubble->totalMoney, 120);
  ASSERT_FALSE(icon->playCalls().empty());
  EXPECT_EQ(icon->playCalls().back().state, "Add");
  EXPECT_EQ(ring->fillAmount(), 1.0f);
  // Time for two more coins, and also for the last count-up of 0.2 s to bring the text to 120.
  tw.Step(64, kStep);
  EXPECT_EQ(bubble->counter, 10) << "a full bubble gathers no more";
  EXPECT_EQ(ring->fillAmount(), 1.0f) << "and keeps its ring full";
  EXPECT_EQ(amount->text, "120");

  bubble->Click();
  EXPECT_EQ(bubble->counter, 0);
  EXPECT_EQ(bubble->totalMoney, 0);
  EXPECT_EQ(amount->text, "0");
  // Click clears the amount at once, but the graphics are switched in Update, so they need one
  // more frame to disappear.
  tw.Step(1, kStep);
  EXPECT_FALSE(amount->enabled()) << "nothing gathered, nothing shown";
  EXPECT_FALSE(icon->GetComponent<Engine::Image>()->enabled());
  // Collecting a full bubble cleared the timer, and one frame adds 1/64 s of the 0.5 s a coin
  // takes, which is 1/32.
  EXPECT_NEAR(ring->fillAmount(), 1.0f / 32.0f, 1e-6f) << "the ring starts again from empty";
  icon->ClearPlayCalls();
  tw.Step(31, kStep);
  EXPECT_EQ(bubble->counter, 1);
  EXPECT_EQ(icon->playCalls().back().state, "Show") << "the first coin shows the icon";

  // Collecting while the amount still counts up leaves "0": the count-up is killed.
  tw.Step(2, kStep);
  bubble->Click();
  tw.Step(20, kStep);
  EXPECT_EQ(amount->text, "0");
  EXPECT_EQ(bubble->totalMoney, 0);

  // Clicks without a coin change nothing; the bubble's button collects.
  bubble->Click();
  EXPECT_EQ(bubble->counter, 0);
  // The bubble was not full when collected, so its timer kept the 2 + 20 frames. With 32 more it
  // has 54, enough for one coin but not for two.
  tw.Step(32, kStep);
  ASSERT_EQ(bubble->counter, 1);
  // The click was wired to the template in the scene; here it must reach the copy it sits on and
  // clear that copy's counter.
  bubble->GetComponent<Engine::Button>()->onClick.Invoke();
  EXPECT_EQ(bubble->counter, 0);
}

// Plot and kind numbers outside the range must give a warning and change nothing. The cases share
// one loaded scene, so each also shows that the ones before it left no trace.
TEST_F(VaskUITest, IndicesFromNamesAreBoundsChecked) {
  Load();
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* warning;
  };
  const std::vector<Case> cases = {
      {"plot past the end", [&] { ui->OnClickModel(4); },
       "VaskUI: no plot 4 (4 plots); the click is ignored"},
      {"negative plot", [&] { ui->OnClickModel(-1); }, "VaskUI: no plot -1 (4 plots); the click is ignored"},
      {"kind past the end", [&] { ui->OnSelectUI(3); },
       "VaskUI: no building kind 3 (3 kinds); the choice is ignored"},
      {"kind below none", [&] { ui->OnSelectUI(-2); },
       "VaskUI: no building kind -2 (3 kinds); the choice is ignored"},
      {"renamed button",
       [&] {
         // The button takes its kind from its object's name at the moment of the click, so
         // renaming it after the start changes what it chooses.
         Find("Canvas/Panel/List/2")->gameObject()->SetName("17");
         ui->buildUIList[2].Get()->onClick.Invoke();
       },
       "VaskUI: no building kind 17 (3 kinds); the choice is ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a warning left by an earlier case, such as the same text for kind 17, could
    // satisfy the check.
    tw.log().Clear();
    c.act();
    EXPECT_TRUE(tw.log().Contains(Engine::LogType::Warning, c.warning));
    EXPECT_EQ(ui->buildIndex, -1);
    EXPECT_EQ(ui->uiId, -1);
    EXPECT_EQ(PanelY(), -750.0f);
  }
  // A name that is no number reads as 0: a button named so chooses the first kind.
  Find("Canvas/Panel/List/17")->gameObject()->SetName("x");
  ui->buildUIList[2].Get()->onClick.Invoke();
  EXPECT_EQ(ui->uiId, 0);
  // A plot that was taken away after the start is no plot any more.
  Engine::DestroyImmediate(Find("空地/3")->gameObject());
  tw.log().Clear();
  ui->OnClickModel(3);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Warning, "VaskUI: no plot 3"));
  EXPECT_EQ(ui->buildIndex, -1);
}

// Takes away first the camera, then the settings and finally the panel itself, and expects the
// rest to keep running.
TEST_F(VaskUITest, WithoutCameraOrSettingsFramesSkipTheirStep) {
  Load();
  Engine::DestroyImmediate(Find("CameraRig")->gameObject());
  Engine::Input::SetMousePosition({540, 960});
  Engine::Input::SetMouseButton(0, true);
  tw.Step(2, kStep);
  EXPECT_EQ(ui->buildIndex, -1) << "no camera, no ray";
  Engine::Input::SetMouseButton(0, false);
  // The panel still opens and closes; the mask goes with the panel when no rig flies back.
  ui->OnClickModel(0);
  tw.Step(40, kStep);
  EXPECT_EQ(PanelY(), 0.0f);
  EXPECT_TRUE(Find("Canvas/Mask")->gameObject()->activeSelf());
  ui->Confirm();
  tw.Step(40, kStep);
  EXPECT_EQ(PanelY(), -750.0f);
  EXPECT_FALSE(Find("Canvas/Mask")->gameObject()->activeSelf());
  // Opening plot 0 had selected kind 0, the first free one, and Confirm needs no camera to place
  // it.
  EXPECT_EQ(ui->dict.at(0), 0);
  EXPECT_TRUE(Bubbles()[0]->active) << "the bubble gathers although it cannot be placed";

  // A panel and a bubble without any settings run without effect.
  Engine::GameObject* bare = Engine::GameObject::Create("Bare");
  VaskUI* empty = bare->AddComponent<VaskUI>();
  VaskZQ* lone = bare->AddComponent<VaskZQ>();
  tw.Step(2, kStep);
  empty->OnClickModel(0);
  empty->OnSelectUI(0);
  empty->SortUI();
  empty->Confirm();
  empty->Cancel();
  empty->UpdateModel();
  lone->Click();
  tw.Step(2, kStep);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "没有选中空地"));
  // Without a panel, Update skips the placement check, and a bubble that is not active is scaled
  // to nothing.
  EXPECT_EQ(lone->transform()->localScale(), Engine::Vector3(0, 0, 0));

  // The kind buttons and bubbles outlive a destroyed panel without effect.
  Engine::Button* kind = ui->buildUIList[1].Get();
  Engine::DestroyImmediate(ui->gameObject());
  kind->onClick.Invoke();
  tw.Step(2, kStep);
  // With its panel gone the bubble no longer asks whether its kind is placed, so active keeps its
  // last value and the scale stays at 0.8.
  EXPECT_EQ(Bubbles()[0]->transform()->localScale(), Engine::Vector3(0.8f, 0.8f, 0.8f)) << "as it last was";
}

}  // namespace
