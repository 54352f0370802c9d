/*
 * Reads the position live from the transform; both AddForce forms end in one push, so they share
 * one recorded order.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/transform.h"

namespace Engine {

Vector3 Rigidbody::position() const {
  return transform()->position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  forces_.push_back({force, mode});
}

void Rigidbody::AddForce(float x, float y, float z, ForceMode mode) {
  AddForce(Vector3(x, y, z), mode);
}

}  // namespace Engine
