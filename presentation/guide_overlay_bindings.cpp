/*
 * Makes the overlay's types usable from scripts, with one Class call for each type. The lambdas
 * turn script arguments into what the C++ methods expect, above all null strings into empty ones,
 * and forward to the object. Members held as Engine::Ref go through Property accessors that hand
 * out and take raw pointers, while plain values are bound directly as fields.
 */
#include "presentation/guide_overlay_bindings.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_records.h"
#include "platform/ui/canvas.h"
#include "presentation/guide_overlay.h"

using Engine::ScriptNames;

namespace {

// Scripts pass null for "no text"; the overlay reads it as empty.
std::string Text(const std::optional<std::string>& text) {
  // Empty text has a meaning further on: an empty hintPath returns the current hint, and an empty
  // targetPath makes no windows, so ShowHints(null, null) clears the overlay and may still return
  // the old hint.
  return text.value_or(std::string());
}

}  // namespace

void RegisterGuideOverlayBindings(Engine::ScriptRegistry& r) {
  using Engine::Camera;
  using Engine::GameObject;
  using Engine::Transform;
  using Engine::Vector2;
  using M = Orvo::GuideObjectManager;
  // Scripts obtain the manager through GetInstance, as its constructor is private. It is no
  // component, so it has no Base here.
  r.Class<M>("Orvo.GuideObjectManager")
      .StaticMethod("GetInstance", [] { return M::GetInstance(); })
      .Method("Show", [](M* m) { m->Show(); })
      .Method("Hide", [](M* m) { m->Hide(); })
      .Method(
          "ShowHints",
          [](M* m, const std::optional<std::string>& targetPath, const std::optional<std::string>& hintPath) {
            // The temporary strings live until the call returns, which is as long as ShowHints
            // uses its views of them.
            return m->ShowHints(Text(targetPath), Text(hintPath));
          },
          ScriptNames{"targetPath", "hintPath"})
      .Method("ClearHints", [](M* m) { m->ClearHints(); })
      .Method(
          "ShowCurrentGuideName",
          [](M* m, const std::optional<std::string>& purpose, const std::optional<std::string>& step,
             const std::optional<std::string>& finished) {
            // A null name overwrites the stored one with an empty string instead of keeping it.
            m->ShowCurrentGuideName(Text(purpose), Text(step), Text(finished));
          },
          ScriptNames{"guidePurposeName", "guideStepName", "finishedGuideStepName"});

  // Start reads scaleDuration and isFullScene once, so changing them after the window's first
  // frame has no effect on it.
  r.Class<GuideHighlight>("GuideHighlight")
      .Base<Engine::Image>()
      .Field("scaleDuration", &GuideHighlight::scaleDuration)
      .Field("isFullScene", &GuideHighlight::isFullScene)
      .Method(
          "HitTest",
          [](GuideHighlight* h, Vector2 point, Camera* camera) { return h->HitTest(point, camera); },
          ScriptNames{"screenPoint", "eventCamera"});

  r.Class<Orvo::GuideMask>("Orvo.GuideMask")
      .Base<Engine::Image>()
      .Method(
          "IsRaycastLocationValid",
          [](Orvo::GuideMask* m, Vector2 point, Camera* camera) {
            // The answer is false inside a window, and asking may create the overlay.
            return m->IsRaycastLocationValid(point, camera);
          },
          ScriptNames{"screenPoint", "eventCamera"});

  r.Class<GuideTargetHand>("GuideTargetHand").Base<Engine::Component>();

  using C = Orvo::GuideCanvas;
  // Calls here bypass the manager: Show does not clear earlier windows first, and Hide deactivates
  // the object instead of only unblocking input.
  r.Class<C>("Orvo.GuideCanvas")
      .Base<Engine::Component>()
      .Method(
          "Show",
          [](C* c, std::vector<GameObject*> targets, const std::optional<std::string>& hintPath) {
            // Null entries in targets are passed on, since Show skips them.
            return c->Show(targets, Text(hintPath));
          },
          ScriptNames{"highlightTargets", "hintPath"})
      .Method("Hide", [](C* c) { c->Hide(); })
      .Method(
          "BlockRaycast", [](C* c, bool block) { c->BlockRaycast(block); }, ScriptNames{"block"})
      .Method("Clear", [](C* c) { c->Clear(); })
      .Method(
          "HitTestHighlights",
          [](C* c, Vector2 point, Camera* camera) { return c->HitTestHighlights(point, camera); },
          ScriptNames{"screenPoint", "eventCamera"})
      .Property("root", [](C* c) { return c->root(); })
      .Property(
          "canvas", [](C* c) { return c->canvas.Get(); }, [](C* c, Engine::Canvas* v) { c->canvas = v; })
      .Property(
          "Mask", [](C* c) { return c->Mask.Get(); }, [](C* c, Engine::Image* v) { c->Mask = v; })
      .Property(
          "hint", [](C* c) { return c->hint.Get(); }, [](C* c, GameObject* v) { c->hint = v; })
      .Property(
          "rootTransform", [](C* c) { return c->rootTransform.Get(); },
          [](C* c, Transform* v) { c->rootTransform = v; })
      .Field("highlightTemplate", &C::highlightTemplate)
      .Field("planeDistance", &C::planeDistance)
      .Field("material", &C::material)
      .Field("currentGuidePurposeName", &C::currentGuidePurposeName)
      .Field("currentGuideStepName", &C::currentGuideStepName)
      .Field("currentFinishedGuideStepName", &C::currentFinishedGuideStepName);
}
