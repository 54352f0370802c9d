// Registers the waypoint movement stand-in ("Engine.WaypointPath", "Engine.BezierPath",
// "Engine.PathFollower").
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {

void RegisterPlatformWaypoints(ComponentRegistry& registry);

}  // namespace Engine
