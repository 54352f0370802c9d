/*
 * Runs a tutorial layer that blocks input except through rectangular openings. ShowHints on the
 * manager fetches or builds the overlay, empties it, turns the path pieces into objects and hands
 * them to GuideCanvas::Show, which places one window per usable target and records it in
 * highlights. At raycast time the mask reads that same list through HitTestHighlights and declines
 * the hit where a window contains the point. A window resizes itself in Start and Update, so the
 * open area changes from frame to frame. The objects refer to each other through Engine::Ref
 * handles that are tested before use, since Clear and scene loads destroy what they point at.
 */
#include "presentation/guide_overlay.h"

#include <cmath>
#include <memory>

#include "core/rect_transform_extension.h"
#include "core/transform_extension.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

namespace {

constexpr const char* kOverlayTemplate = "Guide/GuideCanvas";
constexpr const char* kHintsPath = "Adapter/SafeArea/Hints";

}  // namespace

// ---- GuideHighlight ----

void GuideHighlight::Start() {
  rt = GetComponent<RectTransform>();
  Transform* maskChild = transform()->Find("Mask");
  mask = maskChild ? maskChild->gameObject()->GetComponent<Engine::Image>() : nullptr;
  if (!rt) return;
  // The size is read before the enlargement below overwrites it. A 40 × 20 window on a 200 × 100
  // screen gets d = √2000 ≈ 44.7 and side = √50000 ≈ 223.6.
  Vector2 size = rt->rect().size();
  float d = std::sqrt(size.x * size.x + size.y * size.y);
  float sw = static_cast<float>(Engine::Application::screenWidth());
  float sh = static_cast<float>(Engine::Application::screenHeight());
  float side = std::sqrt(sw * sw + sh * sh);
  rt->SetSizeDelta({side, side});
  // A full-scene window stops here: no tween is made, so Update may take over the target's size at
  // once, and without a target the large square stays.
  if (isFullScene) {
    if (mask) mask->SetEnabled(false);
    return;
  }
  // The tween's callbacks hold Refs instead of raw pointers, so a call after the window is gone
  // finds null and does nothing.
  Engine::Ref<RectTransform> rect = rt;
  Engine::Ref<GuideHighlight> self(this);
  AnimaTween = Engine::TweenVector2([rect] { return rect ? rect->sizeDelta() : Vector2(); },
                                    [rect](Vector2 v) {
                                      if (rect) rect->SetSizeDelta(v);
                                    },
                                    {d, d}, scaleDuration);
  AnimaTween->SetTarget(this).OnComplete([self] {
    if (self && self->mask) self->mask->SetEnabled(false);
  });
}

void GuideHighlight::Update() {
  // With no target, or once the target is destroyed, the window stays where it was last placed.
  if (!rt || !target) return;
  RectTransformExtension::MakeSameCenterAs(rt.Get(), target.Get());
  // While the shrink runs it owns the size (also in the frame it is made, before it first
  // advances, and while the game is paused); afterwards the window keeps the target's size.
  if (AnimaTween && AnimaTween->IsActive()) return;
  RectTransformExtension::MakeSameSizeAs(rt.Get(), target.Get());
}

void GuideHighlight::OnDestroy() {
  // Killing stops the tween without completing it, so the OnComplete handler does not run for a
  // window destroyed halfway.
  if (AnimaTween) AnimaTween->Kill();
}

bool GuideHighlight::HitTest(const Vector2& screenPoint, const Engine::Camera* eventCamera) const {
  // Before its first frame the window has not taken rt yet; its own rectangle answers.
  const RectTransform* rect = rt ? rt.Get() : GetComponent<RectTransform>();
  return rect && Engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, eventCamera);
}

namespace Orvo {

// ---- GuideCanvas ----

Transform* GuideCanvas::root() const {
  // This is both the parent of new windows and the node whose children Clear destroys; without a
  // rootTransform that is the overlay's own transform.
  return rootTransform ? rootTransform.Get() : transform();
}

Transform* GuideCanvas::hints() {
  // A failed search is not remembered, so the next call looks again; a Ref whose object was
  // destroyed also reads as null and is refreshed.
  if (!_hints) _hints = transform()->Find(kHintsPath);
  return _hints.Get();
}

GuideHighlight* GuideCanvas::MakeWindow() {
  auto tmpl = Engine::Resources::Load<Engine::ObjectTemplate>(highlightTemplate);
  if (!tmpl) {
    Engine::Log::Error("GuideCanvas: no highlight template at \"" + highlightTemplate + "\"");
    return nullptr;
  }
  GameObject* go = Engine::Instantiate(*tmpl, root(), false);
  auto* window = go->GetComponent<GuideHighlight>();
  if (!window) {
    Engine::Log::Error("GuideCanvas: the template \"" + highlightTemplate + "\" has no GuideHighlight");
    // The clone already sits under root at this point, so it has to be destroyed before giving up.
    // The null result makes Show skip this one target and go on.
    Engine::Destroy(go);
    return nullptr;
  }
  // Overrides whatever the template holds, so that Start runs the shrink for windows made here.
  window->isFullScene = false;
  return window;
}

GameObject* GuideCanvas::Show(const std::vector<GameObject*>& highlightTargets, std::string_view hintPath) {
  canvas = GetComponent<Engine::Canvas>();
  if (canvas) {
    canvas->planeDistance = planeDistance;
    // A fresh overlay has not been placed by a frame yet; the windows are placed in its space now.
    canvas->Place();
    GameObject* uiCamera = GameObject::Find("UICamera");
    Engine::Camera* camera = uiCamera ? uiCamera->GetComponent<Engine::Camera>() : nullptr;
    // When no camera is found under that name, the canvas keeps the worldCamera it had.
    if (camera) canvas->worldCamera = camera;
  }
  // Only the list is emptied. Window objects from an earlier Show stay under root until Clear,
  // which ShowHints therefore calls first.
  highlights.clear();
  gameObject()->SetActive(true);
  for (GameObject* target : highlightTargets) {
    // ShowHints passes null for an empty piece or a name it could not find, so gaps in the list
    // are normal.
    if (!target || !target->alive()) continue;
    // The rectangle is tried first, so an object with both a RectTransform and a renderer gets the
    // window that follows it.
    if (auto* rect = target->GetComponent<RectTransform>()) {
      GuideHighlight* window = MakeWindow();
      if (!window) continue;
      auto* windowRect = window->GetComponent<RectTransform>();
      window->target = rect;
      if (windowRect) {
        // Placed now because the window's Start has not run yet: Start derives the end size of the
        // shrink from this rectangle, and hit tests before the first frame use it.
        RectTransformExtension::MakeSameCenterAs(windowRect, rect);
        RectTransformExtension::MakeSameSizeAs(windowRect, rect);
      }
      highlights.emplace_back(window);
    } else if (auto* renderer = target->GetComponent<Engine::Renderer>()) {
      // Placed once: a 3D window does not follow its object afterwards.
      auto* rootRect = root()->gameObject()->GetComponent<RectTransform>();
      if (!rootRect) continue;
      // The area is computed in root's local space because the window becomes a child of root.
      Engine::Rect area =
          RectTransformExtension::WorldBoundsToLocalRectInRectangle(rootRect, renderer->bounds());
      Engine::Log::Info("Highlight rect: " + area.ToString());
      GuideHighlight* window = MakeWindow();
      if (!window) continue;
      if (auto* windowRect = window->GetComponent<RectTransform>()) {
        // The window's target is left unset, so Update returns early and the shrink's final square
        // remains as the lasting size.
        windowRect->SetAnchoredPosition(area.center());
        windowRect->SetSizeDelta(area.size());
      }
      highlights.emplace_back(window);
    }
  }
  // The Ref reads as null when no hint was made or the last one has been destroyed.
  if (hintPath.empty()) return hint.Get();
  auto tmpl = Engine::Resources::Load<Engine::ObjectTemplate>(hintPath);
  if (!tmpl) {
    hint = nullptr;
    return nullptr;
  }
  Transform* area = hints();
  GameObject* made = Engine::Instantiate(*tmpl, area ? area : transform(), false);
  hint = made;
  return made;
}

void GuideCanvas::Hide() {
  // Deactivates the whole overlay but keeps its windows and hint; the manager's Hide only stops
  // the mask from blocking.
  gameObject()->SetActive(false);
}

void GuideCanvas::BlockRaycast(bool block) {
  if (Mask) Mask->raycastTarget = block;
}

void GuideCanvas::Clear() {
  // Dropping the list takes effect at once, while the objects live until the frame ends. The hint
  // handle is left alone, so a Show with an empty path in the same frame can still return the old
  // hint.
  highlights.clear();
  TransformExtension::DestroyAllChildren(root());
  if (Transform* area = hints()) TransformExtension::DestroyAllChildren(area);
}

bool GuideCanvas::HitTestHighlights(const Vector2& screenPoint, const Engine::Camera* eventCamera) const {
  for (const auto& window : highlights) {
    // Windows destroyed since Show read as null and are skipped.
    if (window && window->HitTest(screenPoint, eventCamera)) return true;
  }
  return false;
}

// ---- GuideMask ----

bool GuideMask::IsRaycastLocationValid(const Vector2& screenPoint, const Engine::Camera* eventCamera) {
  GuideCanvas* overlay = GuideObjectManager::GetInstance()->GetGuideCanvas();
  // False means the mask is not hit, so the raycast can reach what lies beneath; elsewhere the
  // ordinary image test decides.
  if (overlay && overlay->HitTestHighlights(screenPoint, eventCamera)) return false;
  return Image::IsRaycastLocationValid(screenPoint, eventCamera);
}

// ---- GuideObjectManager ----

GuideObjectManager* GuideObjectManager::GetInstance() {
  static GuideObjectManager* instance = new GuideObjectManager();  // lives for the process
  return instance;
}

GuideCanvas* GuideObjectManager::GetGuideCanvas() {
  // The Ref goes null when the scene takes the overlay with it, and the next call builds a new one
  // with empty state.
  if (_guideCanvas) return _guideCanvas.Get();
  auto tmpl = Engine::Resources::Load<Engine::ObjectTemplate>(kOverlayTemplate);
  if (!tmpl) {
    Engine::Log::Error(std::string("GuideObjectManager: no overlay template at \"") + kOverlayTemplate +
                       "\"");
    return nullptr;
  }
  GameObject* go = Engine::Instantiate(*tmpl, Engine::Vector3(0, 0, 0), Engine::Quaternion::identity);
  auto* overlay = go->GetComponent<GuideCanvas>();
  if (!overlay) {
    Engine::Log::Error(std::string("GuideObjectManager: \"") + kOverlayTemplate +
                       "\" has no Orvo.GuideCanvas");
    Engine::Destroy(go);
    return nullptr;
  }
  go->SetName("GuideCanvas");
  go->transform()->SetLocalScale({1, 1, 1});
  // Cached only after the component was found, so a failed attempt is repeated on the next call.
  _guideCanvas = overlay;
  return overlay;
}

void GuideObjectManager::Show() {
  // Switches blocking on without making windows or activating a hidden overlay.
  if (GuideCanvas* c = GetGuideCanvas()) c->BlockRaycast(true);
}

void GuideObjectManager::Hide() {
  if (GuideCanvas* c = GetGuideCanvas()) c->BlockRaycast(false);
}

GameObject* GuideObjectManager::ShowHints(std::string_view targetPath, std::string_view hintPath) {
  GuideCanvas* c = GetGuideCanvas();
  if (!c) return nullptr;
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // "A||B" gives "A", "" and "B"; "A|" gives "A" and ""; an empty path gives a single empty piece.
  // The views point into targetPath and are used only during this call.
  while (true) {
    size_t bar = targetPath.find('|', start);
    pieces.push_back(
        targetPath.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  c->Clear();
  std::vector<GameObject*> objects;
  for (std::string_view piece : pieces) objects.push_back(piece.empty() ? nullptr : GameObject::Find(piece));
  return c->Show(objects, hintPath);
}

void GuideObjectManager::ClearHints() {
  if (GuideCanvas* c = GetGuideCanvas()) c->Clear();
}

void GuideObjectManager::ShowCurrentGuideName(std::string guidePurposeName, std::string guideStepName,
                                              std::string finishedGuideStepName) {
  GuideCanvas* c = GetGuideCanvas();
  if (!c) return;
  // The names live on the overlay, so they vanish with it. A call replaces all three.
  c->currentGuidePurposeName = std::move(guidePurposeName);
  c->currentGuideStepName = std::move(guideStepName);
  c->currentFinishedGuideStepName = std::move(finishedGuideStepName);
}

}  // namespace Orvo

// ---- GuideTargetHand ----

void GuideTargetHand::OnPointerClick(Engine::PointerEventData& eventData) {
  // The click is dropped when no other button lies under the pointer.
  Forward<Engine::IPointerClickHandler>(eventData, &Engine::ExecuteEvents::PointerClick);
}

void RegisterGuideOverlay(Engine::ComponentRegistry& registry) {
  // The casts are needed because a pointer to an inherited member has the base class's type, while
  // the registration is for the derived class.
  registry.Register<GuideHighlight>("GuideHighlight")
      .Field("color", static_cast<Engine::Color GuideHighlight::*>(&GuideHighlight::color))
      .Field("raycastTarget", static_cast<bool GuideHighlight::*>(&GuideHighlight::raycastTarget))
      .Field("scaleDuration", &GuideHighlight::scaleDuration)
      .Field("isFullScene", &GuideHighlight::isFullScene)
      .Field("sprite",
             static_cast<std::shared_ptr<Engine::Sprite> GuideHighlight::*>(&GuideHighlight::sprite));
  registry.Register<Orvo::GuideMask>("Orvo.GuideMask")
      .Field("color", static_cast<Engine::Color Orvo::GuideMask::*>(&Orvo::GuideMask::color))
      .Field("raycastTarget", static_cast<bool Orvo::GuideMask::*>(&Orvo::GuideMask::raycastTarget))
      .Field("sprite",
             static_cast<std::shared_ptr<Engine::Sprite> Orvo::GuideMask::*>(&Orvo::GuideMask::sprite));
  using C = Orvo::GuideCanvas;
  registry.Register<C>("Orvo.GuideCanvas")
      .Field("Mask", &C::Mask)
      .Field("highlightTemplate", &C::highlightTemplate)
      .Field("rootTransform", &C::rootTransform)
      .Field("planeDistance", &C::planeDistance);
  registry.Register<GuideTargetHand>("GuideTargetHand");
}
