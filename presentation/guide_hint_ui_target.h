// The pointing-hand hint of the tutorial guide: placed by the guide overlay in its hint area, it
// finds an interface element by scene path, lays its click area over it every frame and shows the
// hand once a short real-time delay has passed. A click on the click area calls the script's
// action. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/ui/graphic.h"

namespace Orvo {

class GuideHintUiTarget : public Engine::Component {
 public:
  GuideHintUiTarget() = default;

  // Scene path or name of the element to point at; none places nothing.
  std::optional<std::string> targetPath;
  // The element found for targetPath; looked up again while absent or destroyed.
  Engine::Ref<Engine::GameObject> target;
  // The hand with its decoration: hidden at creation, shown from putTime on.
  Engine::Ref<Engine::GameObject> put;
  // The click area.
  Engine::Ref<Engine::Image> handImage;
  // Real seconds between enabling and showing the hand.
  float putDelay = 0.3f;
  // Unscaled time at which the hand shows.
  float putTime = 0.0f;
  std::function<void()> clickAction;

  void SetClickAction(std::function<void()> act) { clickAction = std::move(act); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace Orvo

void RegisterGuideHintUiTarget(Engine::ComponentRegistry& registry);
