// The guide overlay: the layer the script bundle runs its tutorial through. A full-screen mask
// (Orvo::GuideMask) blocks input outside the highlight windows (GuideHighlight) cut around the
// objects the player must touch, and one hint object sits in the overlay's hint area. Scripts
// reach it through Orvo::GuideObjectManager, which creates the overlay from the resource
// template "Guide/GuideCanvas" in the active scene on first use (it ends with that scene).
// GuideTargetHand passes a click on a decoration to the button beneath it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace Engine {
class Camera;
class Canvas;
class Material;
class RectTransform;
class Transform;
}  // namespace Engine

// A highlight window: a rectangle that lets input through the mask. On its first frame it jumps
// to a square of the screen diagonal and shrinks (in game time) to the square of its own
// diagonal; it hides its "Mask" child when the shrink ends. An interface window follows its
// target every frame.
class GuideHighlight : public Engine::Image {
 public:
  GuideHighlight() { raycastTarget = false; }

  Engine::Ref<Engine::RectTransform> rt;
  Engine::Ref<Engine::Image> mask;
  float scaleDuration = 0.1f;
  Engine::Ref<Engine::RectTransform> target;
  bool isFullScene = false;
  Engine::TweenHandle AnimaTween;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Whether the window's rectangle contains the screen point as seen from eventCamera.
  bool HitTest(const Engine::Vector2& screenPoint, const Engine::Camera* eventCamera) const;
};

namespace Orvo {

class GuideCanvas : public Engine::Component {
 public:
  Engine::Ref<Engine::Canvas> canvas;
  Engine::Ref<Engine::Image> Mask;
  // The resource path of the highlight window's template.
  std::string highlightTemplate = "Guide/GuideHighlight";
  Engine::Ref<Engine::Transform> rootTransform;
  float planeDistance = 100.0f;
  Engine::Ref<Engine::GameObject> hint;
  std::vector<Engine::Ref<GuideHighlight>> highlights;
  std::string currentGuidePurposeName;
  std::string currentGuideStepName;
  std::string currentFinishedGuideStepName;
  // Held for scripts; the overlay draws nothing with it.
  std::shared_ptr<Engine::Material> material;

  // Activates the overlay, cuts a window for each target that is an interface element or has a
  // renderer (then from its world bounds through the main camera, once), and places the hint made from the
  // template at hintPath; an empty hintPath returns the current hint, a missing template gives none.
  Engine::GameObject* Show(const std::vector<Engine::GameObject*>& highlightTargets,
                           std::string_view hintPath);
  void Hide();
  void BlockRaycast(bool block);
  // Forgets the windows and destroys (at the end of the frame) the children of root and of the
  // hint area.
  void Clear();
  bool HitTestHighlights(const Engine::Vector2& screenPoint, const Engine::Camera* eventCamera) const;
  Engine::Transform* root() const;
  // "Adapter/SafeArea/Hints", cached once found.
  Engine::Transform* hints();

 private:
  GuideHighlight* MakeWindow();
  Engine::Ref<Engine::Transform> _hints;
};

// The blocking image: not hit inside any highlight window.
class GuideMask : public Engine::Image {
 public:
  GuideMask() = default;
  // Creates the overlay when there is none.
  bool IsRaycastLocationValid(const Engine::Vector2& screenPoint, const Engine::Camera* eventCamera) override;
};

// The scripts' entry point; lives for the whole process.
class GuideObjectManager {
 public:
  static GuideObjectManager* GetInstance();

  // Each obtains the overlay first, creating it when absent; without the overlay template they
  // log its path and do nothing.
  void Show();
  void Hide();
  // Splits targetPath at every '|' (pieces as they stand), clears the overlay, finds each piece
  // among the active objects and shows them with the hint.
  Engine::GameObject* ShowHints(std::string_view targetPath, std::string_view hintPath);
  void ClearHints();
  void ShowCurrentGuideName(std::string guidePurposeName, std::string guideStepName,
                            std::string finishedGuideStepName);
  // The overlay, instantiated from "Guide/GuideCanvas" at the origin when absent; nullptr when
  // the template is missing.
  GuideCanvas* GetGuideCanvas();

 private:
  GuideObjectManager() = default;
  Engine::Ref<GuideCanvas> _guideCanvas;
};

}  // namespace Orvo

// Passes an event on a decoration (a hand over a button) to the first button under the pointer
// in raycast order, never to the object the event hit itself.
class GuideTargetHand : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  GuideTargetHand() = default;
  void OnPointerClick(Engine::PointerEventData& eventData) override;

  template <class T, class Call>
  static void Forward(Engine::PointerEventData& eventData, Call call);
};

template <class T, class Call>
void GuideTargetHand::Forward(Engine::PointerEventData& eventData, Call call) {
  Engine::EventSystem* system =
      eventData.eventSystem ? eventData.eventSystem : Engine::EventSystem::current();
  if (!system) return;
  std::vector<Engine::RaycastResult> results;
  system->RaycastAll(eventData, results);
  Engine::GameObject* self = eventData.pointerCurrentRaycast.gameObject.Get();
  for (const Engine::RaycastResult& hit : results) {
    Engine::GameObject* go = hit.gameObject.Get();
    if (!go || go == self || !go->GetComponent<Engine::Button>()) continue;
    Engine::ExecuteEvents::Execute<T>(go, eventData, call);
    return;
  }
}

void RegisterGuideOverlay(Engine::ComponentRegistry& registry);
