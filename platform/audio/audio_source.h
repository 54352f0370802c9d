// Engine::AudioSource: the headless sound source. Nothing is heard; the component keeps what
// the host sets (volume, mute, loop) and whether it plays, so components that fade or stop
// sounds can be checked.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace Engine {

class AudioSource final : public Component {
 public:
  AudioSource() = default;

  // 0 to 1; writes outside are clamped, a NaN is ignored.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Play calls so far, for tests.
  int playCount() const { return playCount_; }

  void Start() override;
  void OnDisable() override { playing_ = false; }

 private:
  float volume_ = 1.0f;
  bool playing_ = false;
  int playCount_ = 0;
};

// Registers "Engine.AudioSource" and "Engine.AudioListener".
void RegisterPlatformAudio(ComponentRegistry& registry);

}  // namespace Engine
