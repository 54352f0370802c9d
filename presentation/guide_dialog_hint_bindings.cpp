/*
 * Lets scripts use the dialog hint and its marker: the marker as a bare component type, the hint
 * with its calls and some of its settings. The calls forward straight to the component, so its
 * rules on entering, typing and clicking hold for scripts too. Missing texts become empty strings
 * on the way in, and minDisplayTime is written through a setter of its own.
 */
#include "presentation/guide_dialog_hint_bindings.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/graphic.h"
#include "presentation/guide_dialog_hint.h"
#include "presentation/presentation_bindings.h"

using Engine::ScriptNames;

void RegisterGuideDialogHintBindings(Engine::ScriptRegistry& r) {
  using Text = std::optional<std::string>;
  using A = Orvo::GuideHintDialogAnim;
  r.Class<Orvo::DialogHint>("Orvo.DialogHint").Base<Engine::Component>();
  r.Class<A>("Orvo.GuideHintDialogAnim")
      .Base<Engine::Component>()
      .Method(
          "SetUp",
          [](A* a, const Text& content, const Text& animation, const Text& npcName) {
            // The component takes plain strings, so null from a script turns into "" here:
            // SetUp(null, null, null) passes on three empty strings.
            a->SetUp(content.value_or(""), animation.value_or(""), npcName.value_or(""));
          },
          ScriptNames{"content", "animation", "npcName"})
      // null clears the portrait path, as if it was never set.
      .Method(
          "SetModel", [](A* a, const Text& name) { a->SetModel(name); }, ScriptNames{"name"})
      .Method(
          "SetClickAction", [](A* a, std::function<void()> act) { a->SetClickAction(std::move(act)); },
          ScriptNames{"act"})
      .Method("OnClickedFullScreen", [](A* a) { a->OnClickedFullScreen(); })
      .Method("Init", [](A* a) { a->Init(); })
      .Field("characterPerSec", &A::characterPerSec)
      .Property(
          "minDisplayTime", [](A* a) { return a->minDisplayTime; },
          FiniteFloatSetter(&A::minDisplayTime, "GuideHintDialogAnim.minDisplayTime"))
      .Field("localizedKey", &A::localizedKey)
      .Property(
          "Player2dImage", [](A* a) { return a->Player2dImage.Get(); },
          [](A* a, Engine::Image* image) { a->Player2dImage = image; })
      .Field("clickFullSceneAction", &A::clickFullSceneAction);
}
