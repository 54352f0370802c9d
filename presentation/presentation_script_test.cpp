// The guide overlay, its hints and the slide toggle as a tutorial module uses them through the
// script API: every member scripts are given is there on live objects, what scripts must not
// reach is absent, bad arguments end in a script error or a documented fallback, and a long
// session of showing and clearing leaves no objects, tweens or routines behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/core_interface_bindings.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_records.h"
#include "platform/render/renderer.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text_component.h"
#include "platform/ui/ui_test_support.h"
#include "presentation/animation_vertical_layout_group.h"
#include "presentation/audio_3d_source.h"
#include "presentation/guide_overlay.h"
#include "presentation/l_press_button.h"
#include "presentation/model_display_on_ui.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"

using Engine::GameObject;
using Engine::Vector2;

namespace {

constexpr double kStep = 1.0 / 64.0;

class PresentationScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPresentation(ui.tw.registry());
    Engine::RegisterUiText(ui.tw.registry());
    const char* source = std::getenv("ROADNEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Engine::Resources::SetRoot(std::filesystem::path(source) / "game");
    ui.MakeCamera(true);
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    canvas = ui.MakeCanvas("Canvas");
    ui.MakeElement("Start", canvas, {0, 0}, {40, 20});
    Engine::Time::SetTimeScale(1.0f);
    Engine::RegisterEngineBindings(registry);
    Engine::RegisterInterfaceBindings(registry);
    RegisterCoreInterfaceBindings(registry);
    RegisterPresentationBindings(registry);
    engine = Engine::MakeTestScriptEngine(registry, [this] { return ui.tw.clock().Now(); });
  }
  void TearDown() override {
    engine.reset();
    Engine::Resources::Reset();
  }
  std::string Eval(const std::string& code) { return engine->Eval<std::string>(code, "test"); }
  void Run(const std::string& code) { engine->Eval<void>(code, "test"); }

  Engine::UiWorld ui;
  Engine::Canvas* canvas = nullptr;
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

// What each class gives scripts, looked up on live objects; what the host keeps is absent.
TEST_F(PresentationScriptTest, ScriptVisibleMembersAreThereAndHostOnlyOnesAreNot) {
  Run(R"JS(
    var m = host.Orvo.GuideObjectManager.GetInstance();
    m.ClearHints();  // makes the overlay
    var overlay = host.Engine.GameObject.Find('GuideCanvas').GetComponent('Orvo.GuideCanvas');
    var dialog = m.ShowHints('', 'Guide/DialogHint').GetComponent('Orvo.GuideHintDialogAnim');
    var marker = dialog.gameObject.GetComponent('Orvo.DialogHint');
    var hand = m.ShowHints('Canvas/Start', 'Guide/HandHint').GetComponent('Orvo.GuideHintUiTarget');
    var go = new host.Engine.GameObject('Toggle');
    var toggle = go.AddComponent('Orvo.SliderButton');
    var sound = go.AddComponent('Orvo.Audio3DSource');
    function missing(o, names) {
      var gone = [];
      for (var i = 0; i < names.length; i++) if (!(names[i] in o)) gone.push(names[i]);
      return gone;
    }
    function present(o, names) {
      var there = [];
      for (var i = 0; i < names.length; i++) if (names[i] in o) there.push(names[i]);
      return there;
    }
  )JS");
  const std::string missing = Eval(R"JS(
    [].concat(
      missing(host.Orvo.GuideObjectManager, ['GetInstance']),
      missing(m, ['Show', 'Hide', 'ShowHints', 'ClearHints', 'ShowCurrentGuideName']),
      missing(overlay, ['Show', 'Hide', 'BlockRaycast', 'Clear', 'HitTestHighlights', 'root', 'canvas', 'Mask',
                        'material', 'highlightTemplate', 'rootTransform', 'currentGuidePurposeName',
                        'currentGuideStepName', 'currentFinishedGuideStepName']),
      missing(overlay.Mask, ['IsRaycastLocationValid', 'sprite', 'raycastTarget']),
      missing(dialog, ['SetUp', 'SetModel', 'SetClickAction', 'OnClickedFullScreen', 'Init', 'characterPerSec',
                       'minDisplayTime', 'localizedKey', 'Player2dImage', 'clickFullSceneAction']),
      missing(hand, ['targetPath', 'handImage', 'clickAction', 'SetClickAction']),
      missing(toggle, ['OnPointerClick', 'OnPointerDown', 'OnPointerUp', 'OnDrag', 'changeState', 'BgImg',
                       'handleImg', 'BgHighlightedSprite', 'handleHighlightedSprite', 'BgPressedSprite',
                       'handlePressedSprite', 'handleParent', 'handle', 'moveSpeed', 'value', 'lucency',
                       'OnChange']),
      missing(toggle.OnChange, ['AddListener', 'RemoveListener']),
      missing(host.Orvo.QualityUtil, ['resolutionScalingFixedDPIFactor']),
      missing(host.Orvo.Audio3DSource, ['StopAudio']),
      missing(sound, ['高度关系图', 'SetCurrVolume'])).join()
  )JS");
  EXPECT_EQ(missing, "");
  const std::string kept = Eval(R"JS(
    [].concat(
      present(m, ['GetGuideCanvas', '_guideCanvas']),
      present(host.Orvo.GuideObjectManager, ['_instance', 'GetGuideCanvas']),
      present(dialog, ['textStr', 'fullText', 'modelname', 'typeFinish', 'skipAnimAndGoStraitToTypeText']),
      present(hand, ['put', 'putDelay', 'putTime', 'target']),
      present(toggle, ['nowState', 'isMove', 'handleParentWidth', 'color']),
      present(host, ['UIController', 'UIControllerStateMachine', 'LPressButton', 'ModelDisplayOnUi',
                     'AnimationVerticalLayoutGroup', 'UIAdapter', 'ImageMatch', 'GameSettingCamera',
                     'GetSetAttribute']),
      present(host.Orvo, ['UIController', 'UIAdapter', 'ModelDisplayOnUi', 'LPressButton'])).join()
  )JS");
  EXPECT_EQ(kept, "");
  // Statics are on the class, not on instances.
  EXPECT_EQ(Eval("[typeof sound.StopAudio, typeof host.Orvo.Audio3DSource.StopAudio,"
                 " typeof host.Orvo.QualityUtil.resolutionScalingFixedDPIFactor, typeof m.GetInstance,"
                 " marker instanceof host.Orvo.DialogHint].join()"),
            "undefined,boolean,number,undefined,true");
}

}  // namespace

namespace {

// The long-press button has no class of its own for scripts, but it is an Engine.Button: a
// script that takes the button of its object gets the button's members and its click event.
TEST_F(PresentationScriptTest, LongPressButtonIsAnEngineButtonForScripts) {
  Run(R"JS(
    var go = new host.Engine.GameObject('Hold');
    go.AddComponent('LPressButton');
    var clicks = 0;
    var b = go.GetComponent('Engine.Button');
    b.onClick.AddListener(function () { clicks++; });
  )JS");
  ui.tw.Step(1, kStep);
  auto* press = GameObject::Find("Hold")->GetComponent<LPressButton>();
  ASSERT_NE(press, nullptr);
  Engine::PointerEventData data;
  press->OnPointerDown(data);
  ui.tw.Step(5, kStep);
  press->OnPointerUp(data);
  press->OnPointerClick(data);
  EXPECT_EQ(
      Eval("[clicks, b instanceof host.Engine.Button, go.GetComponent('LPressButton') === b, b.interactable,"
           " 'LPressButton' in host].join()"),
      "1,true,true,true,false");
}

}  // namespace

namespace {

// Not-a-number and the infinities would leave a clicked toggle travelling for ever (it never
// reaches an end, so OnChange never fires and clicks are ignored) and a dialog that no click
// gets past; scripts get an error instead, and what was set stays.
TEST_F(PresentationScriptTest, NumbersThatWouldStallTheToggleOrTheDialogAreRefused) {
  Run(R"JS(
    var m = host.Orvo.GuideObjectManager.GetInstance();
    var dialog = m.ShowHints('', 'Guide/DialogHint').GetComponent('Orvo.GuideHintDialogAnim');
    var toggle = new host.Engine.GameObject('Toggle').AddComponent('Orvo.SliderButton');
    var changes = 0;
    toggle.OnChange.AddListener(function () { changes++; });
    function refused(code) {
      try { eval(code); return 'taken'; } catch (e) { return String(e.message).indexOf('finite') >= 0 ? 'refused' : String(e); }
    }
  )JS");
  ui.tw.Step(1, kStep);
  EXPECT_EQ(Eval("[refused('toggle.value = NaN'), refused('toggle.value = Infinity'),"
                 " refused('toggle.moveSpeed = NaN'), refused('toggle.moveSpeed = -Infinity'),"
                 " refused('dialog.minDisplayTime = NaN'), refused('dialog.minDisplayTime = 1 / 0'),"
                 " refused('toggle.moveSpeed = 0.25'), refused('toggle.value = 0'),"
                 " refused('dialog.minDisplayTime = 0')].join()"),
            "refused,refused,refused,refused,refused,refused,taken,taken,taken");
  EXPECT_EQ(Eval("[toggle.value, toggle.moveSpeed, dialog.minDisplayTime].join()"), "0,0.25,0");
  Run("toggle.OnPointerClick(new host.Engine.PointerEventData());");
  ui.tw.Step(4, kStep);
  EXPECT_EQ(Eval("toggle.value + ',' + changes"), "1,1");
}

}  // namespace

namespace {

// What a long session leaves: objects, components, routines and tweens.
struct Footprint {
  size_t objects, components, routines, tweens;
  bool operator==(const Footprint&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Footprint& f) {
  return out << f.objects << " objects, " << f.components << " components, " << f.routines << " routines, "
             << f.tweens << " tweens";
}

class PresentationSessionTest : public PresentationScriptTest {
 protected:
  // Bytes the allocator hands out now, after the script heap's cycles are collected (closures
  // and their prototypes wait for the collector); -1 where the address sanitizer owns the heap.
  long HeapInUse() {
    Run("Duktape.gc(); Duktape.gc();");
#if defined(__SANITIZE_ADDRESS__)
    return -1;
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
  }
  // Growth since before stays within budget: containers settle on their capacity, while a
  // record kept per step or frame grows without end.
  void ExpectHeapWithin(long before, long budget, const std::string& what) {
    const long now = HeapInUse();
    if (before < 0 || now < 0) return;
    EXPECT_LT(now - before, budget) << what;
  }
  Footprint Now() {
    Engine::World& w = Engine::World::Current();
    return {w.objectCount(), w.componentCount(), w.routineCount(), Engine::RunningTweenCount()};
  }
  // Runs step a thousand times; the footprint after the first ten is the one after the last.
  void ExpectFlat(const std::string& step, int frames) {
    Run("function step(i) {" + step + "}");
    for (int i = 0; i < 10; ++i) {
      Run("step(" + std::to_string(i) + ")");
      ui.tw.Step(frames, kStep);
    }
    const Footprint before = Now();
    const long heap = HeapInUse();
    for (int i = 10; i < 1000; ++i) {
      Run("step(" + std::to_string(i) + ")");
      ui.tw.Step(frames, kStep);
    }
    EXPECT_EQ(Now(), before) << step;
    ExpectHeapWithin(heap, 64 * 1024, step);
    // The script values the host holds for the engine: the list prunes expired ones once it
    // doubles, so one value kept per step would leave hundreds.
    EXPECT_LT(engine->OwnedCount(), 200u) << step;
  }
};

TEST_F(PresentationSessionTest, GuideStepsAndTogglesAThousandTimesLeaveNothingBehind) {
  Engine::LogCapture log;
  Run(R"JS(
    var m = host.Orvo.GuideObjectManager.GetInstance();
    var done = 0, d = null;
  )JS");
  // A dialog step in three parts of 40 frames: highlight and show (clearing the last step),
  // a click that completes the typing, a click that calls the action.
  ExpectFlat(R"JS(
    if (i % 3 === 0) {
      d = m.ShowHints('Canvas/Start|', 'Guide/DialogHint').GetComponent('Orvo.GuideHintDialogAnim');
      d.SetModel('Guide/Portrait');
      d.SetUp('Step ' + i, 'null', 'Mia');
      d.SetClickAction(function () { done++; m.Hide(); });
      m.Show();
    } else {
      d.OnClickedFullScreen();
    }
  )JS",
             40);
  EXPECT_EQ(Eval("String(done)"), "333");
  // A hand step, with the click action set both ways.
  ExpectFlat(R"JS(
    var hand = m.ShowHints('Canvas/Start', 'Guide/HandHint').GetComponent('Orvo.GuideHintUiTarget');
    hand.targetPath = 'Canvas/Start';
    hand.SetClickAction(function () { done++; });
    hand.clickAction = function () { done += 2; };
    m.ShowCurrentGuideName('intro', 'step ' + i, null);
    m.ClearHints();
  )JS",
             2);
  // A toggle made, switched once its first frame has passed, and destroyed by its own change
  // listener.
  Run("done = 0; var toggle = null;");
  ExpectFlat(R"JS(
    if (toggle) toggle.OnPointerClick(new host.Engine.PointerEventData());
    var go = new host.Engine.GameObject('Toggle ' + i);
    toggle = go.AddComponent('Orvo.SliderButton');
    toggle.OnChange.AddListener((function (own) {
      return function () { done++; host.Engine.Object.Destroy(own); };
    })(go));
  )JS",
             12);
  EXPECT_EQ(Eval("String(done)"), "999");
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
  EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

// A guide step left on screen: the window follows its element, the dialog types a long text
// and then waits; frame after frame nothing accumulates.
TEST_F(PresentationSessionTest, AGuideStepLeftOnScreenKeepsItsMemoryFlat) {
  Run(R"JS(
    var m = host.Orvo.GuideObjectManager.GetInstance();
    var text = '';
    for (var i = 0; i < 200; i++) text += '<color=#f00>红</color>字 ';
    var d = m.ShowHints('Canvas/Start|', 'Guide/DialogHint').GetComponent('Orvo.GuideHintDialogAnim');
    d.SetModel('Guide/Portrait');
    d.SetUp(text, 'null', 'Mia');
    m.Show();
  )JS");
  ui.tw.Step(64 * 5, kStep);
  const Footprint before = Now();
  long heap = HeapInUse();
  ui.tw.Step(64 * 90, kStep);  // typing for the rest of 30 s, then waiting a minute
  EXPECT_EQ(Now().objects, before.objects);
  EXPECT_EQ(Now().routines, before.routines);
  ExpectHeapWithin(heap, 16 * 1024, "the dialog");

  Run("m.ShowHints('Canvas/Start', 'Guide/HandHint').GetComponent('Orvo.GuideHintUiTarget').targetPath = "
      "'Canvas/Start';");
  ui.tw.Step(64, kStep);
  heap = HeapInUse();
  ui.tw.Step(64 * 60, kStep);
  ExpectHeapWithin(heap, 16 * 1024, "the hand");
}

// A list whose first row goes and a new row comes every 40 frames, a model view rendering
// every frame and a sound following a camera that zooms in and out, for a thousand rows.
TEST_F(PresentationSessionTest, GlidingListModelViewAndZoomSoundKeepTheirMemoryFlat) {
  Engine::RegisterPlatformRender(ui.tw.registry());
  Engine::RegisterPlatformRenderRecords(ui.tw.registry());
  Engine::RegisterPlatformAudio(ui.tw.registry());
  GameObject* list = GameObject::Create("List");
  list->transform()->SetParent(canvas->transform(), false);
  list->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 400});
  auto* group = list->AddComponent<AnimationVerticalLayoutGroup>();
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  auto addRow = [&] {
    GameObject* row = GameObject::Create("Row");
    row->transform()->SetParent(list->transform(), false);
    row->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 50});
  };
  for (int i = 0; i < 6; ++i) addRow();
  auto view = Engine::Resources::Load<Engine::ObjectTemplate>("Guide/ModelView");
  ASSERT_NE(view, nullptr);
  auto* model = Engine::Instantiate(*view, nullptr, false)->GetComponentInChildren<ModelDisplayOnUi>();
  ASSERT_NE(model, nullptr);
  model->Setup("Guide/TruckModel", false);
  GameObject* speaker = GameObject::Create("Speaker");
  auto* source = speaker->AddComponent<Engine::AudioSource>();
  auto* sound = speaker->AddComponent<Orvo::Audio3DSource>();
  sound->高度关系图.keys = {{5, 100, 0, 0}, {10, 50, 0, 0}};
  Engine::Camera* camera = Engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  Footprint before{};
  long heap = 0;
  for (int i = 0; i < 1000; ++i) {
    if (i == 10) {
      before = Now();
      heap = HeapInUse();
    }
    Engine::Destroy(list->transform()->GetChild(0)->gameObject());
    addRow();
    for (int frame = 0; frame < 40; ++frame) {
      camera->orthographicSize = 5.0f + 5.0f * static_cast<float>(frame) / 40.0f;
      ui.tw.Step(1, kStep);
    }
  }
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(group->m_ExistChildSet.size(), 6u);
  EXPECT_NEAR(source->volume(), 0.5f + 0.5f * 1.0f / 40.0f, 0.05f);
  ExpectHeapWithin(heap, 64 * 1024, "list, model view and sound");
  ModelDisplayOnUi::Reset();
}

}  // namespace
