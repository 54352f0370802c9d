/*
 * Adds the particle emitter to a component registry, without declaring any fields.
 */
#include "platform/render/particle_system.h"

namespace Engine {

void RegisterPlatformParticles(ComponentRegistry& registry) {
  registry.Register<ParticleSystem>("Engine.ParticleSystem");
}

}  // namespace Engine
