// Engine::ParticleSystem: the headless particle emitter; nothing is drawn, Play and Stop are
// counted so that the components that fire effects can be checked.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace Engine {

class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;
  void Play() {
    playing_ = true;
    ++playCount_;
  }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

// Registers "Engine.ParticleSystem".
void RegisterPlatformParticles(ComponentRegistry& registry);

}  // namespace Engine
