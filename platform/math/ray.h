// Engine::Ray: a half-line from an origin along a unit direction. Cameras make them from
// screen points and the physics casts them.
#pragma once

#include <string>

#include "platform/math/vector3.h"

namespace Engine {

struct Ray {
  Vector3 origin;
  // Unit length (zero when the given direction was too short to normalise).
  Vector3 direction{0.0f, 0.0f, 1.0f};

  constexpr Ray() = default;
  Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
  // "Origin: (x, y, z), Dir: (x, y, z)".
  std::string ToString() const;
};

}  // namespace Engine
