#include "presentation/guide_dialog_hint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/text/utf.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_component.h"
#include "platform/ui/ui_test_support.h"
#include "presentation/guide_overlay.h"
#include "presentation/guide_test_support.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"

using Engine::GameObject;
using Engine::Input;
using Engine::Time;
using Engine::Vector2;
using Orvo::GuideHintDialogAnim;
using Orvo::GuideObjectManager;

namespace {

constexpr const char* kForty = "Trucks wait here until a worker is free.";  // 40 characters

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The game's own overlay and dialog hint on a 200 × 100 screen with an event system. Variants
// of the hint template are written beside copies of the game's guide templates.
class GuideDialogHintTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    Engine::RegisterUiText(ui.tw.registry());
  }

  // Moves the resources to a copy of the game's guide folder plus a variant of the dialog hint,
  // "Guide/Variant", changed by edit.
  void UseVariant(const std::function<void(nlohmann::json&)>& edit) {
    std::filesystem::path guide = ui.tw.dataFolder() / "Resources/Guide";
    std::filesystem::create_directories(guide);
    for (const char* file :
         {"GuideCanvas.prefab", "GuideHighlight.prefab", "DialogHint.prefab", "Portrait.png"}) {
      std::filesystem::copy_file(Engine::TestWorld::SourceDir() / "game/Resources/Guide" / file,
                                 guide / file);
    }
    nlohmann::json hint = ReadJson(guide / "DialogHint.prefab");
    edit(hint);
    std::ofstream(guide / "Variant.prefab") << hint.dump();
    Engine::Resources::SetRoot(ui.tw.dataFolder());
  }

  // Shows the hint as a guide step does: no targets, the hint made from its template.
  GuideHintDialogAnim* ShowHint(const char* path = "Guide/DialogHint") {
    GameObject* hint = GuideObjectManager::GetInstance()->ShowHints("", path);
    auto* d = hint ? hint->GetComponent<GuideHintDialogAnim>() : nullptr;
    // Every test reads the parts; a template that lacks one fails here, not on a null.
    bool whole = d && d->dialogBox && d->dialogText && d->npcNameText && d->Player2dImage && d->man();
    if (!whole && path == std::string("Guide/DialogHint")) {
      ADD_FAILURE() << "the hint's parts are missing";
      for (const auto& line : ui.tw.log().Texts(Engine::LogType::Error)) ADD_FAILURE() << line;
      return nullptr;
    }
    return d;
  }
  static float BoxAlpha(GuideHintDialogAnim* d) { return d->dialogBox->color.a; }
};

// Slide, box fade, portrait fade and typing follow one another in unscaled time, so a paused
// game shows the hint exactly as a running one.
TEST_F(GuideDialogHintTest, EnteringAndTypingTimesHoldAtEveryTimeScale) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    GuideHintDialogAnim* d = ShowHint();
    ASSERT_NE(d, nullptr);
    d->SetModel("Guide/Portrait");
    d->SetUp(kForty, "null", "Ada");
    const float shownAt = Time::unscaledTime();
    Engine::Vector3 end = d->dialogBoxEndPos->transform()->localPosition();
    Engine::Vector3 start = d->dialogBoxStartPos->transform()->localPosition();
    EXPECT_EQ(d->dialogBox->transform()->localPosition(), start);
    EXPECT_EQ(BoxAlpha(d), 0.0f);
    EXPECT_EQ(d->dialogText->text, "");

    ui.tw.Step(7, kStep);
    EXPECT_NE(d->dialogBox->transform()->localPosition(), end);
    ui.tw.Step(1, kStep);  // 0.125 s
    EXPECT_EQ(d->dialogBox->transform()->localPosition(), end);
    ui.tw.Step(7, kStep);
    EXPECT_LT(BoxAlpha(d), 1.0f);
    EXPECT_EQ(d->Player2dImage->color.a, 0.0f);
    ui.tw.Step(1, kStep);  // 0.25 s
    EXPECT_EQ(BoxAlpha(d), 1.0f);
    ui.tw.Step(15, kStep);
    EXPECT_LT(d->Player2dImage->color.a, 1.0f);
    EXPECT_FALSE(d->m_Typewriting);
    ui.tw.Step(1, kStep);  // 0.5 s
    EXPECT_EQ(d->Player2dImage->color.a, 1.0f);
    EXPECT_EQ(d->man()->color.a, 1.0f);
    EXPECT_TRUE(d->m_Typewriting);
    EXPECT_EQ(d->m_Time - shownAt, 0.5f);
    EXPECT_EQ(d->fullText, kForty);

    ui.tw.Step(127, kStep);
    EXPECT_FALSE(d->typeFinish);
    ui.tw.Step(1, kStep);  // 2.5 s: 40 characters at 20 a second
    EXPECT_TRUE(d->typeFinish);
    EXPECT_EQ(d->dialogText->text, kForty);
    EXPECT_EQ(d->npcNameText->text, "Ada");
    EXPECT_EQ(d->_TypewritingTween, nullptr);
    EXPECT_EQ(Engine::RunningTweenCount(), 0u);
    GuideObjectManager::GetInstance()->ClearHints();
    ui.tw.Step(1, kStep);
  }
}

TEST_F(GuideDialogHintTest, ClicksIgnoreEnteringCompleteTypingThenCallTheActionOncePerClick) {
  GuideHintDialogAnim* d = ShowHint();
  ASSERT_NE(d, nullptr);
  d->SetUp(kForty, "null", "Ada");
  int actions = 0;
  d->SetClickAction([&actions] { ++actions; });
  const float shownAt = Time::unscaledTime();
  auto stepTo = [&](int frame) {
    int now = static_cast<int>(std::lround((Time::unscaledTime() - shownAt) * 64.0f));
    ui.tw.Step(frame - now, kStep);
  };
  struct Case {
    int frame;  // 1/64 s after the hint was shown
    bool typing;
    bool finished;
    int actions;
  };
  // Typing starts at frame 32; a click completes it at 40; the action needs more than 0.3 s
  // (19.2 frames) after frame 32.
  for (const Case& c :
       {Case{1, false, false, 0}, Case{31, false, false, 0}, Case{40, true, true, 0}, Case{45, true, true, 0},
        Case{51, true, true, 0}, Case{52, true, true, 1}, Case{52, true, true, 2}, Case{90, true, true, 3}}) {
    SCOPED_TRACE(c.frame);
    stepTo(c.frame);
    d->OnClickedFullScreen();
    EXPECT_EQ(d->m_Typewriting, c.typing);
    EXPECT_EQ(d->typeFinish, c.finished);
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(d->dialogText->text, c.typing ? kForty : "");
  }
  EXPECT_EQ(Engine::RunningTweenCount(), 0u);
}

// The whole hint is one button: taps anywhere go through the pointer driver to the hint, and
// the listener is registered once however often the hint is enabled.
TEST_F(GuideDialogHintTest, TapsReachTheHintThroughItsButton) {
  GuideHintDialogAnim* d = ShowHint();
  ASSERT_NE(d, nullptr);
  d->SetUp("Hi", "null", "");
  int actions = 0;
  d->SetClickAction([&actions] { ++actions; });
  GuideObjectManager::GetInstance()->Show();
  ui.tw.Step(34, kStep);
  ASSERT_TRUE(d->m_Typewriting);
  Tap({20, 80});  // completes the typing
  EXPECT_TRUE(d->typeFinish);
  EXPECT_EQ(d->dialogText->text, "Hi");
  ui.tw.Step(20, kStep);
  Tap({180, 10});
  EXPECT_EQ(actions, 1);
  d->gameObject()->SetActive(false);
  d->gameObject()->SetActive(true);
  ui.tw.Step(1, kStep);
  EXPECT_EQ(d->fullScreen->onClick.listenerCount(), 1);
}

TEST_F(GuideDialogHintTest, TypingNeverCutsATagOrACharacter) {
  const std::string rich = "<color=#f00>红</color>字<b>路边</b>小站";
  const std::string chinese = "欢迎来到路边小站，卡车在这里排队";
  for (const std::string& text : {rich, chinese}) {
    SCOPED_TRACE(text);
    GuideHintDialogAnim* d = ShowHint();
    ASSERT_NE(d, nullptr);
    d->SetUp(text, "null", "");
    ui.tw.Step(32, kStep);
    std::vector<std::string> seen;
    for (int i = 0; i < 80 && !d->typeFinish; ++i) {
      ui.tw.Step(1, kStep);
      seen.push_back(d->dialogText->text);
    }
    EXPECT_TRUE(d->typeFinish);
    for (const std::string& shown : seen) {
      SCOPED_TRACE(shown);
      EXPECT_EQ(text.compare(0, shown.size(), shown), 0) << "a prefix";
      EXPECT_TRUE(Engine::Text::IsValidUtf8(shown));
      EXPECT_EQ(shown.rfind('<') == std::string::npos || shown.rfind('>') > shown.rfind('<'), true)
          << "no open tag";
    }
    // A click part way through shows everything, tags included.
    GuideHintDialogAnim* again = ShowHint();
    again->SetUp(text, "null", "");
    ui.tw.Step(34, kStep);
    ASSERT_TRUE(again->m_Typewriting);
    EXPECT_NE(again->dialogText->text, text);
    again->OnClickedFullScreen();
    EXPECT_EQ(again->dialogText->text, text);
    GuideObjectManager::GetInstance()->ClearHints();
    ui.tw.Step(1, kStep);
  }
}

// Whenever the hint goes, nothing of it runs on: no tween is left and the action is never called,
// also when it goes in the frame a step completes and would start the next.
TEST_F(GuideDialogHintTest, DestroyedHintLeavesNoTweenAndNoAction) {
  for (int frame : {1, 10, 16, 31, 32, 40, 200}) {
    SCOPED_TRACE(frame);
    GuideHintDialogAnim* d = ShowHint();
    ASSERT_NE(d, nullptr);
    d->SetUp(kForty, "null", "");
    int actions = 0;
    d->SetClickAction([&actions] { ++actions; });
    Engine::Ref<GuideHintDialogAnim> ref(d);
    ui.tw.Step(frame - 1, kStep);
    GuideObjectManager::GetInstance()->ClearHints();  // carried out at the end of the next frame
    ui.tw.Step(1, kStep);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Engine::RunningTweenCount(), 0u);
    ui.tw.Step(200, kStep);
    EXPECT_EQ(Engine::RunningTweenCount(), 0u);
    EXPECT_EQ(actions, 0);
  }
}

// Enabling again replays the entering from scratch: clicks are ignored until the new typing
// starts, and only that typing writes the text.
TEST_F(GuideDialogHintTest, EnabledAgainReplaysTheEntering) {
  GuideHintDialogAnim* d = ShowHint();
  ASSERT_NE(d, nullptr);
  d->SetUp(kForty, "null", "");
  int actions = 0;
  d->SetClickAction([&actions] { ++actions; });
  ui.tw.Step(40, kStep);  // typing
  ASSERT_TRUE(d->m_Typewriting);
  d->gameObject()->SetActive(false);
  ui.tw.Step(5, kStep);
  d->gameObject()->SetActive(true);
  const float enabledAt = Time::unscaledTime();
  EXPECT_FALSE(d->m_Typewriting);
  EXPECT_FALSE(d->typeFinish);
  EXPECT_EQ(d->dialogText->text, "");
  EXPECT_EQ(Engine::RunningTweenCount(), 2u) << "the slide and the box fade only";
  d->OnClickedFullScreen();
  ui.tw.Step(10, kStep);
  d->OnClickedFullScreen();
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(d->dialogText->text, "");
  ui.tw.Step(22, kStep);
  EXPECT_TRUE(d->m_Typewriting);
  EXPECT_EQ(d->m_Time - enabledAt, 0.5f);
  ui.tw.Step(1, kStep);
  EXPECT_EQ(Engine::RunningTweenCount(), 1u) << "one typing";
  ui.tw.Step(127, kStep);
  EXPECT_TRUE(d->typeFinish);
  EXPECT_EQ(d->dialogText->text, kForty);

  // Typed, then enabled again: a click right away is ignored too.
  ui.tw.Step(30, kStep);
  d->gameObject()->SetActive(false);
  d->gameObject()->SetActive(true);
  d->OnClickedFullScreen();
  ui.tw.Step(1, kStep);
  d->OnClickedFullScreen();
  EXPECT_EQ(actions, 0);
}

TEST_F(GuideDialogHintTest, PortraitFollowsTheModelName) {
  struct Case {
    std::optional<std::string> model;
    bool shown;
    bool sprite;
  };
  for (const Case& c :
       {Case{std::nullopt, false, false}, Case{"null", false, false}, Case{"Guide/Portrait", true, true},
        Case{"Guide/Missing", true, false}, Case{"Guide/DialogHint", true, false}}) {
    SCOPED_TRACE(c.model.value_or("(unset)"));
    GuideHintDialogAnim* d = ShowHint();
    ASSERT_NE(d, nullptr);
    Vector2 before = d->Player2dImage->rectTransform()->sizeDelta();
    if (c.model) d->SetModel(*c.model);
    ui.tw.Step(1, kStep);
    EXPECT_FALSE(d->man()->gameObject()->activeSelf());
    EXPECT_EQ(d->Player2dImage->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(d->Player2dImage->sprite != nullptr, c.sprite);
    if (c.sprite) {
      EXPECT_EQ(d->Player2dImage->rectTransform()->sizeDelta(), Vector2(96, 128));
    } else {
      EXPECT_EQ(d->Player2dImage->rectTransform()->sizeDelta(), before);
    }
    EXPECT_TRUE(d->gameObject()->activeSelf());
    GuideObjectManager::GetInstance()->ClearHints();
    ui.tw.Step(1, kStep);
  }
  EXPECT_EQ(ui.tw.log().Count(Engine::LogType::Error), 0u);
}

TEST_F(GuideDialogHintTest, UnreadablePortraitFileLeavesThePortraitEmpty) {
  UseVariant([](nlohmann::json&) {});
  std::ofstream(ui.tw.dataFolder() / "Resources/Guide/Broken.png") << "not an image";
  GuideHintDialogAnim* d = ShowHint("Guide/Variant");
  ASSERT_NE(d, nullptr);
  d->SetModel("Guide/Broken");
  ui.tw.Step(1, kStep);
  EXPECT_TRUE(d->Player2dImage->gameObject()->activeSelf());
  EXPECT_EQ(d->Player2dImage->sprite, nullptr);
  EXPECT_TRUE(ui.tw.log().Contains(Engine::LogType::Error, "Guide/Broken"));
}

// Skipping the entering types at once, before a script can set the text; the script's SetUp
// then types its own content instead.
TEST_F(GuideDialogHintTest, SkipModeTypesAtOnceAndSetUpRestartsIt) {
  UseVariant(
      [](nlohmann::json& hint) { hint["components"][4]["fields"]["skipAnimAndGoStraitToTypeText"] = true; });
  GuideHintDialogAnim* d = ShowHint("Guide/Variant");
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->skipAnimAndGoStraitToTypeText);
  EXPECT_TRUE(d->m_Typewriting);
  const std::string sample = d->fullText;
  EXPECT_FALSE(sample.empty());
  EXPECT_EQ(BoxAlpha(d), 1.0f) << "no fade";
  d->SetUp("Hello there", "null", "Ada");
  EXPECT_EQ(d->fullText, "Hello there");
  EXPECT_EQ(Engine::RunningTweenCount(), 1u);
  std::vector<std::string> seen;
  for (int i = 0; i < 64 && !d->typeFinish; ++i) {
    ui.tw.Step(1, kStep);
    seen.push_back(d->dialogText->text);
  }
  EXPECT_TRUE(d->typeFinish);
  EXPECT_EQ(d->dialogText->text, "Hello there");
  for (const std::string& shown : seen) EXPECT_EQ(std::string("Hello there").rfind(shown, 0), 0u) << shown;

  // Outside skip mode SetUp only changes the text the next typing takes.
  GuideHintDialogAnim* plain = ShowHint();
  ui.tw.Step(40, kStep);
  plain->SetUp("Later", "null", "");
  EXPECT_NE(plain->fullText, "Later");
}

// A template that lacks a listed child logs its path once; the rest of the hint still works.
TEST_F(GuideDialogHintTest, MissingChildIsLoggedOnceAndTheRestWorks) {
  UseVariant([](nlohmann::json& hint) {
    auto& label = hint["children"][0]["children"];
    for (auto it = label.begin(); it != label.end(); ++it) {
      if ((*it)["name"] == "Dialog") {
        label.erase(it);
        break;
      }
    }
  });
  GuideHintDialogAnim* d = ShowHint("Guide/Variant");
  ASSERT_NE(d, nullptr);
  int actions = 0;
  d->SetClickAction([&actions] { ++actions; });
  d->gameObject()->SetActive(false);
  d->gameObject()->SetActive(true);
  EXPECT_EQ(d->dialogBox.Get(), nullptr);
  auto lines = ui.tw.log().Texts(Engine::LogType::Error);
  size_t dialog = 0;
  for (const auto& line : lines) dialog += line.find("\"Label/Dialog\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(dialog, 1u);
  EXPECT_TRUE(ui.tw.log().Contains(Engine::LogType::Error, "Label/Dialog/Text"));
  ui.tw.Step(32, kStep);
  EXPECT_TRUE(d->m_Typewriting);
  d->OnClickedFullScreen();
  EXPECT_TRUE(d->typeFinish);
  ui.tw.Step(20, kStep);
  d->OnClickedFullScreen();
  EXPECT_EQ(actions, 1);
}

// What a guide module does with the hint, including the null arguments scripts pass.
TEST_F(GuideDialogHintTest, ScriptsDriveTheHint) {
  auto engine = MakeScripts();
  auto eval = [&](const std::string& code) { return engine->Eval<std::string>(code, "test"); };
  EXPECT_EQ(eval("var m = host.Orvo.GuideObjectManager.GetInstance();"
                 "var h = m.ShowHints('', 'Guide/DialogHint');"
                 "var d = h.GetComponent('Orvo.GuideHintDialogAnim');"
                 "d.SetModel('Guide/Portrait'); d.SetUp('Hi there', 'null', 'Ada'); d.Init();"
                 "var done = 0; d.SetClickAction(function () { done++; host.Engine.Debug.Log('[guide] dialog "
                 "done'); });"
                 "[h.GetComponent('Orvo.DialogHint') !== null, d.characterPerSec.toFixed(2), "
                 "d.minDisplayTime.toFixed(1),"
                 " d.localizedKey, d.Player2dImage.name, typeof d.clickFullSceneAction].join(',')"),
            "true,0.02,0.3,,Player2d,function");
  ui.tw.Step(32, kStep);
  eval("d.OnClickedFullScreen(); ''");  // completes the typing
  ui.tw.Step(20, kStep);
  EXPECT_EQ(eval("d.OnClickedFullScreen(); String(done)"), "1");
  EXPECT_TRUE(ui.tw.log().Contains(Engine::LogType::Log, "[guide] dialog done"));
  EXPECT_EQ(eval("d.SetUp(null, null, null); d.SetModel(null); d.SetClickAction(null);"
                 "d.localizedKey = 'guide.hello'; d.characterPerSec = 0.5; d.minDisplayTime = 0;"
                 "d.OnClickedFullScreen(); String(done) + ',' + d.localizedKey"),
            "1,guide.hello");
  auto* d = GameObject::Find("GuideCanvas")->GetComponentInChildren<GuideHintDialogAnim>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->textStr, "");
  EXPECT_FALSE(d->modelname.has_value());
  EXPECT_EQ(d->minDisplayTime, 0.0f);
  eval("d.clickFullSceneAction = function () { done += 10; }; d.OnClickedFullScreen(); ''");
  EXPECT_EQ(eval("String(done)"), "11");
}

// The documentation's example is what users copy: it must run, and its action must end the step.
TEST_F(GuideDialogHintTest, DocExampleRuns) {
  std::ifstream in(Engine::TestWorld::SourceDir() / "docs/interface.md");
  ASSERT_TRUE(in);
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t section = doc.find("## The dialog hint");
  ASSERT_NE(section, std::string::npos);
  size_t start = doc.find('\n', doc.find("```js", section)) + 1;
  std::string js = doc.substr(start, doc.find("```", start) - start);
  auto engine = MakeScripts();
  engine->Eval<void>(js, "docs");
  auto* d = GameObject::Find("GuideCanvas")->GetComponentInChildren<GuideHintDialogAnim>();
  ASSERT_NE(d, nullptr);
  ui.tw.Step(40, kStep);
  d->OnClickedFullScreen();
  EXPECT_EQ(d->dialogText->text, "Trucks queue at the <color=#f00>forecourt</color>.");
  EXPECT_NE(d->Player2dImage->sprite, nullptr);
  ui.tw.Step(20, kStep);
  Engine::Ref<GuideHintDialogAnim> ref(d);
  d->OnClickedFullScreen();
  ui.tw.Step(1, kStep);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(ui.tw.log().Count(Engine::LogType::Error), 0u);
}

}  // namespace
