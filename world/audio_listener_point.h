// AudioListenerPoint: keeps the scene's single audio listener on the ground point the main
// camera looks at: where the camera's forward ray meets the ground layer within 1000 units, or
// else where it meets the plane y = 0. Without a main camera, or under a camera whose forward
// does not point downwards (no such point), the listener keeps its place.
#pragma once

#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class AudioListenerPoint final : public Engine::Component {
 public:
  static constexpr float kRayLength = 1000.0f;

  AudioListenerPoint() = default;

  std::string groundLayerName = "Ground";
  Engine::Ref<Engine::AudioListener> audioListener;

  // Moves this object onto the looked-at ground point.
  void UpdateAudioListenerPoint();

  // Takes its own listener and destroys every other one, so exactly one remains.
  void Awake() override;
  void Update() override;
};
