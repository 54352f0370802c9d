/*
 * Keeps the pointing hand and its click area on an interface element and passes clicks to the
 * script's action. Awake hides the hand and attaches the listener, OnEnable sets the time from
 * which the hand may show, and Update looks up the target, places both parts and then shows the
 * hand. Showing does not depend on placing, so the hand appears even when no target is found.
 */
#include "presentation/guide_hint_ui_target.h"

#include "core/rect_transform_extension.h"
#include "platform/engine/time.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_transform.h"

using Engine::GameObject;
using Engine::RectTransform;

namespace Orvo {

void GuideHintUiTarget::Awake() {
  if (put) put->SetActive(false);
  if (!handImage) return;
  auto* trigger = handImage->gameObject()->AddComponent<Engine::EventTrigger>();
  auto entry = std::make_shared<Engine::EventTrigger::Entry>();
  entry->eventID = Engine::EventTriggerType::PointerClick;
  // The listener holds a handle instead of this, so a click after the hint's end reads null.
  Engine::Ref<GuideHintUiTarget> self(this);
  entry->callback.AddListener([self](Engine::PointerEventData&) {
    // Copied first: the action may destroy the hint, and with it the slot it sits in.
    std::function<void()> action = self ? self->clickAction : nullptr;
    if (action) action();
  });
  trigger->triggers.push_back(std::move(entry));
}

void GuideHintUiTarget::OnEnable() {
  putTime = Engine::Time::unscaledTime() + putDelay;
}

void GuideHintUiTarget::Update() {
  // A destroyed target reads as null and is looked up again; one still alive is kept even if
  // targetPath changes.
  if (!target && targetPath) target = GameObject::Find(*targetPath);
  if (GameObject* found = target.Get()) {
    auto* targetRect = found->GetComponent<RectTransform>();
    auto* putRect = put ? put->GetComponent<RectTransform>() : nullptr;
    if (targetRect && putRect) {
      RectTransformExtension::MakeSameCenterAs(putRect, targetRect);
      if (auto* area = handImage ? handImage->GetComponent<RectTransform>() : nullptr) {
        RectTransformExtension::MakeSameAnchorAs(area, targetRect);
        area->SetSizeDelta(targetRect->sizeDelta());
      }
    }
  }
  if (put && Engine::Time::unscaledTime() >= putTime) put->SetActive(true);
}

void GuideHintUiTarget::OnDestroy() {
  clickAction = nullptr;
}

}  // namespace Orvo

void RegisterGuideHintUiTarget(Engine::ComponentRegistry& registry) {
  using H = Orvo::GuideHintUiTarget;
  registry.Register<H>("Orvo.GuideHintUiTarget")
      .Field("put", &H::put)
      .Field("handImage", &H::handImage)
      .Field("putDelay", &H::putDelay);
}
