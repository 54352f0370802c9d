/*
 * Binds the two navigation components and their public settings to registry names; run state such
 * as the agent's path and velocity is left out of the registered fields.
 */
#include "platform/nav/register_nav.h"

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace Engine {

void RegisterPlatformNav(ComponentRegistry& registry) {
  registry.Register<NavMeshAgent>("Engine.NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("blocked", &NavMeshAgent::blocked);
  registry.Register<NavMeshSurface>("Engine.NavMeshSurface")
      .Field("size", &NavMeshSurface::size)
      .Field("area", &NavMeshSurface::area);
}

}  // namespace Engine
