/*
 * Drops z from the transform's position and appends forces to a history without moving the
 * transform.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/engine/transform.h"

namespace Engine {

Vector2 Rigidbody2D::position() const {
  Vector3 p = transform()->position();
  return {p.x, p.y};
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  forces_.push_back({force, mode});
}

}  // namespace Engine
