/*
 * Keeps the playback state of the headless sound source and registers both audio components. Start
 * honours playOnAwake by going through Play, which ignores the call unless the component is active
 * and enabled.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"

namespace Engine {

void AudioSource::SetVolume(float volume) {
  // NaN has to be dropped first, because std::clamp would pass it through.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void RegisterPlatformAudio(ComponentRegistry& registry) {
  registry.Register<AudioSource>("Engine.AudioSource")
      .Property<float>(
          "volume", [](const AudioSource& a) { return a.volume(); },
          [](AudioSource& a, const float& v) { a.SetVolume(v); })
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
  registry.Register<AudioListener>("Engine.AudioListener");
}

}  // namespace Engine
