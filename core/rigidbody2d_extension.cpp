#include "core/rigidbody2d_extension.h"

#include "platform/engine/transform.h"

void Rigidbody2DExtension::AddExplosionForce(Engine::Rigidbody2D& body, float explosionForce,
                                             const Engine::Vector3& explosionPosition, float explosionRadius,
                                             Engine::ForceMode2D mode) {
  Engine::Vector3 d = body.transform()->position() - explosionPosition;
  float falloff = 1.0f - d.magnitude() / explosionRadius;
  // Also false for NaN (a radius of 0 at the explosion point).
  if (!(falloff > 0.0f)) return;
  // Normalised in 3D before z is dropped: a height difference weakens the planar push.
  Engine::Vector3 force = d.normalized() * explosionForce * falloff;
  body.AddForce(Engine::Vector2(force.x, force.y), mode);
}
