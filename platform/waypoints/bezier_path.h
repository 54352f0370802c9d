// Engine::BezierPath: the movement stand-in's smooth path. Its waypoints are the object's
// children, each with two handle children, "Left" (before the point) and "Right" (after it);
// Rebuild takes them in sibling order. Between waypoints j and j + 1 the path is the cubic
// curve through the two points and their facing handles, sampled with the segment's density.
// The authoring tool PathHelper lays the children out and sets the densities.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/math/vector3.h"

namespace Engine {

class BezierPath final : public Component {
 public:
  BezierPath() = default;

  // Sample steps of a segment without a density of its own.
  float defaultDensity = 5.0f;
  // Per segment j (waypoint j to j + 1); they count only with useSegmentDensities.
  std::vector<float> segmentDensities;
  bool useSegmentDensities = false;
  // The waypoints as Rebuild took them (kept in scene files).
  std::vector<Ref<Transform>> waypoints;

  // Takes the children, in sibling order, as the waypoints.
  void Rebuild();
  // The density of segment j: its own one when the list counts and has it, else the default.
  float DensityOf(int segment) const;
  // World positions along the path: each segment from its start point, in max(1, density
  // rounded half to even) equal steps of the curve parameter, then the last waypoint. A
  // missing handle stands at its point; waypoints that are gone are skipped.
  std::vector<Vector3> GetPathPoints() const;
};

}  // namespace Engine
