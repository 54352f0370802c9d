// Orvo::Audio3DSource: a sound whose volume follows the main camera's zoom: each frame the
// curve `高度关系图` maps the camera's orthographic size to a volume in percent, written to the
// audio source of the object only when size and volume change. `StopAudio` (static) freezes
// every instance.
#pragma once

#include "platform/anim/animation_curve.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Orvo {

class Audio3DSource : public Engine::Component {
 public:
  Engine::AnimationCurve 高度关系图;
  static bool StopAudio;
  Engine::Ref<Engine::AudioSource> source;
  float lastCameraSize = -1.0f;
  float lastVolume = -1.0f;

  // Applies the curve at the current camera size at once, also while StopAudio is set.
  void SetCurrVolume();

  void Awake() override;
  void Update() override;

 private:
  // Steps 1 and 2 of a frame; false when there is no main camera.
  bool Apply(bool always);
};

}  // namespace Orvo
