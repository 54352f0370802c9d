/*
 * Runs a guide hint from its entrance to the click that dismisses it. OnEnable resets the state,
 * finds the parts and chains the box fade, the portrait fade and the typing through completion
 * callbacks, or goes straight to typing. Clicks first complete the text and later run the
 * installed action. typeFinish and m_Typewriting carry this state: the latter stays true once
 * typing has begun, until the next OnEnable. Parts may be missing, so their users test for null,
 * and the tweens ignore time scale.
 */
#include "presentation/guide_dialog_hint.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/math/color.h"
#include "platform/tween/ease.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_component.h"

using Engine::Color;
using Engine::Ref;

namespace Orvo {

namespace {

// Visible characters a second; fixed whatever characterPerSec says.
constexpr float kTypingSpeed = 20.0f;

Color White(float alpha) {
  return Color(1.0f, 1.0f, 1.0f, alpha);
}

// Shows or hides an image by its object's active state; an image on the hint's own object is
// switched off instead, so hiding it never hides the hint.
void SetShown(Engine::Graphic* image, const Engine::GameObject* hint, bool shown) {
  // Callers may pass a part that was not found.
  if (!image) return;
  if (image->gameObject() == hint) {
    image->SetEnabled(shown);
  } else {
    image->gameObject()->SetActive(shown);
  }
}

}  // namespace

// Looks up a child by path and its component, giving null if either is missing. reported_
// remembers the paths already logged, so repeated lookups report a missing part once.
template <class T>
T* GuideHintDialogAnim::Part(const char* path) {
  Engine::Transform* child = transform()->Find(path);
  T* part = child ? child->gameObject()->GetComponent<T>() : nullptr;
  if (!part && std::find(reported_.begin(), reported_.end(), path) == reported_.end()) {
    reported_.emplace_back(path);
    Engine::Log::Error("GuideHintDialogAnim: the hint \"" + gameObject()->name() + "\" lacks \"" + path +
                       "\"");
  }
  return part;
}

// The found image is cached; while the Ref is empty, each call searches again.
Engine::RawImage* GuideHintDialogAnim::man() {
  if (!_man) _man = Part<Engine::RawImage>("Label/People");
  return _man.Get();
}

// Runs on every OnEnable and overwrites the earlier references, so parts replaced while the hint
// was disabled are picked up. It must come before anything that uses dialogText or dialogBox.
void GuideHintDialogAnim::TakeParts() {
  fullScreen = GetComponent<Engine::Button>();
  if (!fullScreen && std::find(reported_.begin(), reported_.end(), "Engine.Button") == reported_.end()) {
    reported_.emplace_back("Engine.Button");
    Engine::Log::Error("GuideHintDialogAnim: the hint \"" + gameObject()->name() + "\" has no Engine.Button");
  }
  dialogBox = Part<Engine::Image>("Label/Dialog");
  dialogBoxStartPos = Part<Engine::RectTransform>("Label/DialogStartPos");
  dialogBoxEndPos = Part<Engine::RectTransform>("Label/DialogEndPos");
  npcNameText = Part<Engine::TextComponent>("Label/Dialog/NameArea/NameText");
  dialogText = Part<Engine::TextComponent>("Label/Dialog/Text");
  dialogHint = GetComponent<DialogHint>();
}

void GuideHintDialogAnim::OnEnable() {
  // Entering again starts from scratch: nothing of an earlier entering or typing runs on.
  KillTweens();
  typeFinish = false;
  m_Typewriting = false;
  TakeParts();
  if (dialogText) dialogText->text.clear();
  if (skipAnimAndGoStraitToTypeText) {
    StartTyping();
    return;
  }
  // Everything that fades in is made transparent now, before the first tween step, so it does not
  // show at full opacity first.
  if (dialogBox) dialogBox->color = White(0.0f);
  if (Engine::RawImage* people = man()) people->color = White(0.0f);
  if (Player2dImage) Player2dImage->color = White(0.0f);

  if (dialogBox && dialogBoxStartPos && dialogBoxEndPos) {
    Engine::Transform* box = dialogBox->transform();
    // The box and both markers are children of "Label", so their local positions share one space
    // and can be copied directly.
    box->SetLocalPosition(dialogBoxStartPos->transform()->localPosition());
    // The slide runs beside the box fade and nothing waits for it: typing starts after the two
    // fades, even if the slide lasts longer.
    slide_ =
        Engine::TweenLocalPosition(box, dialogBoxEndPos->transform()->localPosition(), dialogBoxMoveDuration);
    slide_->SetEase(Engine::Ease::InSine).SetUnscaled();
  }

  // The fades run even when an image is missing, so the steps after them still come.
  Ref<GuideHintDialogAnim> self(this);
  Ref<Engine::Image> boxImage = dialogBox;
  // The getter returns a constant 0, so the fade starts from transparent whatever the image's
  // colour is.
  boxFade_ = Engine::TweenFloat([] { return 0.0f; },
                                [boxImage](float alpha) {
                                  if (boxImage) boxImage->color = White(alpha);
                                },
                                1.0f, dialogBoxFadeDuration);
  boxFade_->SetEase(Engine::Ease::InSine).SetUnscaled().SetTarget(this).OnComplete([self] {
    GuideHintDialogAnim* hint = self.Get();
    // The hint may be gone by the time the fade completes, so it is reached through the Ref and
    // checked before use.
    if (!hint || !hint->alive()) return;
    // The images are taken when this second fade begins, not when the hint was enabled.
    Ref<Engine::Image> portrait = hint->Player2dImage;
    Ref<Engine::RawImage> people = hint->man();
    hint->manFade_ = Engine::TweenFloat([] { return 0.0f; },
                                        [portrait, people](float alpha) {
                                          if (portrait) portrait->color = White(alpha);
                                          if (people) people->color = White(alpha);
                                        },
                                        1.0f, hint->manFadeDuration);
    hint->manFade_->SetEase(Engine::Ease::InSine).SetUnscaled().SetTarget(hint).OnComplete([self] {
      GuideHintDialogAnim* h = self.Get();
      if (h && h->alive()) h->StartTyping();
    });
  });
}

// Relies on OnEnable having filled fullScreen. Hooks up the click and settles which portrait
// shows: the "Label/People" image is hidden, and Player2dImage appears only with a usable model
// name.
void GuideHintDialogAnim::Start() {
  if (fullScreen) {
    Ref<GuideHintDialogAnim> self(this);
    fullScreen->onClick.AddListener([self] {
      if (GuideHintDialogAnim* hint = self.Get()) hint->OnClickedFullScreen();
    });
  }
  if (Engine::RawImage* people = man()) SetShown(people, gameObject(), false);
  if (!Player2dImage) return;
  // An unset name and the literal text "null" both mean no portrait. modelname is read only here,
  // so SetModel has to be called before Start to take effect.
  if (!modelname || *modelname == "null") {
    SetShown(Player2dImage.Get(), gameObject(), false);
    return;
  }
  SetShown(Player2dImage.Get(), gameObject(), true);
  std::shared_ptr<Engine::Sprite> sprite;
  try {
    sprite = Engine::Resources::Load<Engine::Sprite>(*modelname);
  } catch (const std::exception& e) {
    // A file that is there but does not read: the portrait stays empty, as for no file.
    Engine::Log::Error("GuideHintDialogAnim: the portrait \"" + *modelname + "\" does not load: " + e.what());
  }
  // After a failed load this assigns null, which clears any sprite set earlier.
  Player2dImage->sprite = std::move(sprite);
  Player2dImage->SetNativeSize();
}

// Dropping the action also releases whatever it captured.
void GuideHintDialogAnim::OnDestroy() {
  KillTweens();
  clickFullSceneAction = nullptr;
}

// Types a snapshot of textStr, so a later change to textStr does not alter the text being typed or
// the one FinishTyping fills in. At 20 visible characters a second, 40 characters take two
// seconds.
void GuideHintDialogAnim::StartTyping() {
  typeFinish = false;
  m_Typewriting = true;
  fullText = textStr;
  Ref<Engine::TextComponent> text = dialogText;
  Ref<GuideHintDialogAnim> self(this);
  _TypewritingTween = Engine::TweenText(
      [text](const std::string& shown) {
        if (text) text->text = shown;
      },
      fullText, kTypingSpeed, true);
  // Targeting the text component lets KillTweensOf(dialogText) reach this tween. Without a text
  // component the tween still runs on the hint, so typeFinish gets set and clicks can move on.
  _TypewritingTween->SetUnscaled()
      .SetTarget(dialogText ? static_cast<Engine::Object*>(dialogText.Get()) : this)
      .OnComplete([self] {
        GuideHintDialogAnim* hint = self.Get();
        if (!hint || !hint->alive()) return;
        hint->typeFinish = true;
        hint->_TypewritingTween = nullptr;
      });
  // The minimum display time counts from the start of typing, not from its end.
  m_Time = Engine::Time::unscaledTime();
}

// Completes the tween through a copy of the handle, because the completion callback clears
// _TypewritingTween while the tween is still in use. The full text is then written directly, so
// the result does not depend on the tween's last step.
void GuideHintDialogAnim::FinishTyping() {
  if (Engine::TweenHandle typing = _TypewritingTween; typing && typing->IsActive()) typing->Complete();
  if (dialogText) {
    Engine::KillTweensOf(dialogText.Get());
    dialogText->text = fullText;
  }
  typeFinish = true;
  _TypewritingTween = nullptr;
}

// Goes through pointers to the members so that each handle is emptied as well as killed. The last
// call also catches tweens on the text that no handle here refers to.
void GuideHintDialogAnim::KillTweens() {
  for (Engine::TweenHandle* tween : {&slide_, &boxFade_, &manFade_, &_TypewritingTween}) {
    if (*tween) (*tween)->Kill();
    tween->reset();
  }
  if (dialogText) Engine::KillTweensOf(dialogText.Get());
}

// In the normal entrance the content just waits in textStr until StartTyping reads it after the
// fades.
void GuideHintDialogAnim::SetUp(std::string content, std::string /*animation*/, std::string npcName) {
  textStr = std::move(content);
  if (npcNameText) npcNameText->text = std::move(npcName);
  // Skipping the entering types textStr as the hint is made, before a script can set it; the
  // script's content replaces that typing.
  if (skipAnimAndGoStraitToTypeText && m_Typewriting && isActiveAndEnabled()) {
    // The old typing must stop before the new one starts, or both would write to the same text.
    if (_TypewritingTween) _TypewritingTween->Kill();
    if (dialogText) {
      Engine::KillTweensOf(dialogText.Get());
      dialogText->text.clear();
    }
    StartTyping();
  }
}

void GuideHintDialogAnim::SetModel(std::optional<std::string> name) {
  modelname = std::move(name);
}

void GuideHintDialogAnim::SetClickAction(std::function<void()> act) {
  clickFullSceneAction = std::move(act);
}

// Ignored until typing has begun. With minDisplayTime at 1, a click 0.5 s into a longer text
// completes it, another at 0.8 s does nothing, and one at 1.2 s runs the action.
void GuideHintDialogAnim::OnClickedFullScreen() {
  if (!m_Typewriting) return;
  if (!typeFinish) {
    FinishTyping();
    return;
  }
  if (Engine::Time::unscaledTime() - m_Time > minDisplayTime && clickFullSceneAction) {
    // A copy: the action may install another one.
    std::function<void()> action = clickFullSceneAction;
    action();
  }
}

}  // namespace Orvo

// The parts that TakeParts finds by path have no field here; Player2dImage has no such lookup and
// is bound by name instead.
void RegisterGuideDialogHint(Engine::ComponentRegistry& registry) {
  registry.Register<Orvo::DialogHint>("Orvo.DialogHint");
  using A = Orvo::GuideHintDialogAnim;
  registry.Register<A>("Orvo.GuideHintDialogAnim")
      .Field("dialogBoxMoveDuration", &A::dialogBoxMoveDuration)
      .Field("dialogBoxFadeDuration", &A::dialogBoxFadeDuration)
      .Field("manFadeDuration", &A::manFadeDuration)
      .Field("minDisplayTime", &A::minDisplayTime)
      .Field("characterPerSec", &A::characterPerSec)
      .Field("localizedKey", &A::localizedKey)
      .Field("skipAnimAndGoStraitToTypeText", &A::skipAnimAndGoStraitToTypeText)
      .Field("Player2dImage", &A::Player2dImage)
      .Field("textStr", &A::textStr);
}
