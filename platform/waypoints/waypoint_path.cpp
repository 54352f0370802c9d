/*
 * Answers each query from the transform's children at the time of the call; no list is kept, so
 * children added, removed or moved show up next time.
 */
#include "platform/waypoints/waypoint_path.h"

namespace Engine {

int WaypointPath::waypointCount() const {
  return transform()->childCount();
}

std::vector<Transform*> WaypointPath::waypoints() const {
  return transform()->children();
}

void WaypointPath::GetPathPoints(std::vector<Vector3>& out) const {
  out.clear();
  for (Transform* child : transform()->children()) out.push_back(child->position());
}

std::vector<Vector3> WaypointPath::GetPathPoints() const {
  std::vector<Vector3> out;
  GetPathPoints(out);
  return out;
}

}  // namespace Engine
