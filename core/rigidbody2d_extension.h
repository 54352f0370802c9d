// Rigidbody2DExtension: an explosion push for 2D bodies, weaker with distance and nothing at or
// beyond the radius. Host-internal.
#pragma once

#include "platform/math/vector3.h"
#include "platform/physics/rigidbody_2d.h"

class Rigidbody2DExtension {
 public:
  static void AddExplosionForce(Engine::Rigidbody2D& body, float explosionForce,
                                const Engine::Vector3& explosionPosition, float explosionRadius,
                                Engine::ForceMode2D mode = Engine::ForceMode2D::Force);
};
