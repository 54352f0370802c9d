/*
 * Gives scripts the hand hint's path, click area and action, so that they can aim it and react to
 * clicks. SetClickAction wraps its function with EndsWithEngine before storing it; assigning
 * clickAction adds no wrapping here.
 */
#include "presentation/guide_hint_ui_target_bindings.h"

#include <functional>

#include "platform/script/script_traits.h"
#include "platform/ui/graphic.h"
#include "presentation/guide_hint_ui_target.h"

using Engine::ScriptNames;

void RegisterGuideHintUiTargetBindings(Engine::ScriptRegistry& r) {
  using H = Orvo::GuideHintUiTarget;
  r.Class<H>("Orvo.GuideHintUiTarget")
      .Base<Engine::Component>()
      .Field("targetPath", &H::targetPath)
      .Property(
          "handImage", [](H* h) { return h->handImage.Get(); },
          [](H* h, Engine::Image* image) { h->handImage = image; })
      .Field("clickAction", &H::clickAction)
      .Method(
          "SetClickAction",
          [](H* h, std::function<void()> act) { h->SetClickAction(Engine::EndsWithEngine(std::move(act))); },
          ScriptNames{"act"});
}
