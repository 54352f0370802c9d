// Engine::WaypointPath: a path of the waypoint movement stand-in. Its waypoints are its child
// objects, in sibling order; followers read their world positions when a move starts.
// Collect paths from a hierarchy by type (GetComponentsInChildren<WaypointPath>()).
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/math/vector3.h"

namespace Engine {

class WaypointPath final : public Component {
 public:
  WaypointPath() = default;

  int waypointCount() const;
  // The child transforms, in order.
  std::vector<Transform*> waypoints() const;
  // World positions of the waypoints, written into out (its capacity is reused).
  void GetPathPoints(std::vector<Vector3>& out) const;
  std::vector<Vector3> GetPathPoints() const;
};

}  // namespace Engine
