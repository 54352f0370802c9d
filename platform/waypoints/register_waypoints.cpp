/*
 * Makes the three waypoint component types known to a registry under their "Engine." names and
 * ties field names to member pointers.
 */
#include "platform/waypoints/register_waypoints.h"

#include "platform/waypoints/bezier_path.h"
#include "platform/waypoints/path_follower.h"
#include "platform/waypoints/waypoint_path.h"

namespace Engine {

void RegisterPlatformWaypoints(ComponentRegistry& registry) {
  // No fields are bound here, as this type's points come from its child transforms.
  registry.Register<WaypointPath>("Engine.WaypointPath");
  registry.Register<BezierPath>("Engine.BezierPath")
      .Field("defaultDensity", &BezierPath::defaultDensity)
      .Field("segmentDensities", &BezierPath::segmentDensities)
      .Field("useSegmentDensities", &BezierPath::useSegmentDensities)
      .Field("waypoints", &BezierPath::waypoints);
  // loopType is bound through text names, so "pingPong" selects PathLoopType::pingPong.
  registry.Register<PathFollower>("Engine.PathFollower")
      .Field("pathContainer", &PathFollower::pathContainer)
      .Field("speed", &PathFollower::speed)
      .Field("onStart", &PathFollower::onStart)
      .EnumField(
          "loopType", &PathFollower::loopType,
          {{"none", PathLoopType::none}, {"loop", PathLoopType::loop}, {"pingPong", PathLoopType::pingPong}});
}

}  // namespace Engine
