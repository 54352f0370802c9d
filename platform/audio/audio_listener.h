// Engine::AudioListener: the headless ear of the scene. Nothing is heard; the component marks
// where sounds would be heard from, and the host keeps a single one placed on the ground.
#pragma once

#include "platform/engine/component.h"

namespace Engine {

class AudioListener final : public Component {
 public:
  AudioListener() = default;
};

}  // namespace Engine
