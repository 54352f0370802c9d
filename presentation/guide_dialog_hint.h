// The talking-character hint of the guide overlay: a hint template whose dialog box slides and
// fades in, whose speaker portrait then fades in, and whose text then types out. A click on the
// hint completes the typing; once the full text has shown for minDisplayTime, a click calls the
// script's action. Everything runs in unscaled time. Orvo::DialogHint marks the hint's object.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"

namespace Engine {
class Button;
class Image;
class RawImage;
class RectTransform;
class TextComponent;
}  // namespace Engine

namespace Orvo {

// Marks a dialog hint; no fields, no behaviour.
class DialogHint : public Engine::Component {
 public:
  DialogHint() = default;
};

class GuideHintDialogAnim : public Engine::Component {
 public:
  GuideHintDialogAnim() = default;

  // Taken from the hint's own object and its children each time it is enabled.
  Engine::Ref<Engine::Button> fullScreen;
  Engine::Ref<Engine::Image> dialogBox;
  Engine::Ref<Engine::RectTransform> dialogBoxStartPos;
  Engine::Ref<Engine::RectTransform> dialogBoxEndPos;
  Engine::Ref<Engine::TextComponent> npcNameText;
  Engine::Ref<Engine::TextComponent> dialogText;
  Engine::Ref<DialogHint> dialogHint;

  // Template settings.
  float dialogBoxMoveDuration = 0.125f;
  float dialogBoxFadeDuration = 0.25f;
  float manFadeDuration = 0.25f;
  float minDisplayTime = 0.3f;
  // Kept for scripts; the typing speed is fixed.
  float characterPerSec = 0.02f;
  // Kept for scripts.
  std::string localizedKey;
  bool skipAnimAndGoStraitToTypeText = false;
  // The 2D portrait, set in the template.
  Engine::Ref<Engine::Image> Player2dImage;

  std::function<void()> clickFullSceneAction;
  std::string textStr =
      "Welcome to the roadside stop! Trucks pull in, park and wait their turn. "
      "Tap one to see what it needs.";
  std::string fullText;
  // The portrait sprite's resource path; unset or "null" shows none.
  std::optional<std::string> modelname;
  bool m_Typewriting = false;
  bool typeFinish = false;
  Engine::TweenHandle _TypewritingTween;
  // Unscaled time at which the current typing started.
  float m_Time = 0.0f;

  // content becomes the text to type and npcName the speaker's name; animation belongs to a
  // 3D portrait, which this hint does not offer. With the entering skipped, the typing starts
  // again with the new content.
  void SetUp(std::string content, std::string animation, std::string npcName);
  void SetModel(std::optional<std::string> name);
  void SetClickAction(std::function<void()> act);
  // Ignored while entering; completes the typing while it runs; afterwards calls the action
  // when more than minDisplayTime has passed since the typing started.
  void OnClickedFullScreen();
  void Init() {}

  // The image of child "Label/People" (a rendered 3D portrait), looked up once found.
  Engine::RawImage* man();

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void TakeParts();
  void StartTyping();
  void FinishTyping();
  // Ends every tween the hint started, without completions.
  void KillTweens();
  // A child's component, or nullptr with its path logged once per hint.
  template <class T>
  T* Part(const char* path);

  Engine::Ref<Engine::RawImage> _man;
  Engine::TweenHandle slide_;
  Engine::TweenHandle boxFade_;
  Engine::TweenHandle manFade_;
  std::vector<std::string> reported_;
};

}  // namespace Orvo

void RegisterGuideDialogHint(Engine::ComponentRegistry& registry);
