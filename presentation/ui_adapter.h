// UIAdapter: on tall screens reserves bands at the top and bottom of the interface: the content
// rectangle (`safeArea`) is inset from the reference rectangle (`self`) and the band images fill
// the insets. Runs when enabled and again `adaptDelay` game seconds after each focus change and
// each pause or resume. The ratio is computed and compared in float.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

class UIAdapter : public Engine::Component {
 public:
  Engine::Ref<Engine::RectTransform> self;
  Engine::Ref<Engine::RectTransform> safeArea;
  Engine::Ref<Engine::Image> top;
  Engine::Ref<Engine::Image> bottom;
  float minEnableHWRate = 1.8f;
  float emptyRateTop = 0.04f;
  float emptyRateBottom = 0.02f;
  float emptyHeight = 0.0f;
  bool portrait = true;
  bool adaptByRate = true;
  float adaptDelay = 0.0f;
  bool adaptEditor = false;
  bool adaptInAndroid = false;

  void AdaptNow();
  // Give the band the sprite; nothing when the band is absent.
  void TopChangeSprite(std::shared_ptr<Engine::Sprite> newSprite);
  void BottomChangeSprite(std::shared_ptr<Engine::Sprite> newSprite);
  // Whether the current platform and screen call for the bands.
  bool Applies(float ratio) const;

  void OnEnable() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  void AdaptLater();
};
