// The headless navigation mesh: walkable areas are NavMeshSurface rectangles (x and z extent
// around the object's position, at its height). Movers ask it for the nearest walkable point;
// a miss answers with an infinite position, as the engine does.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

struct NavMeshHit {
  Vector3 position;
  float distance = 0.0f;
  // The surface's area index (0 to 31).
  int mask = 0;
  bool hit = false;
};

// A walkable rectangle, registered with the mesh while it is enabled on an active object.
class NavMeshSurface final : public Component {
 public:
  NavMeshSurface() = default;

  // Full extent along x and z.
  Vector2 size{10.0f, 10.0f};
  // Area index 0 to 31; an area mask selects surfaces by this bit.
  int area = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class NavMesh {
 public:
  // All areas.
  static constexpr int AllAreas = -1;

  // The nearest point of an enabled surface within maxDistance of source (3D distance) over
  // the areas of areaMask. A miss sets hit false and position to infinity in every axis.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);

  // The enabled surfaces, in the order they were enabled.
  static const std::vector<NavMeshSurface*>& surfaces();
};

}  // namespace Engine
