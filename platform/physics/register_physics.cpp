/*
 * Binds the collider and rigidbody classes to their type names and lists the fields that the
 * registry can reach by name.
 */
#include "platform/physics/register_physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace Engine {

void RegisterPlatformPhysics(ComponentRegistry& registry) {
  // The address of an inherited member has the type of the base class that declares it. The casts
  // turn it into a member pointer of the registered class; radius needs none, as it is declared
  // there.
  registry.Register<CircleCollider2D>("Engine.CircleCollider2D")
      .Field("isTrigger", static_cast<bool CircleCollider2D::*>(&CircleCollider2D::isTrigger))
      .Field("offset", static_cast<Vector2 CircleCollider2D::*>(&CircleCollider2D::offset))
      .Field("radius", &CircleCollider2D::radius);
  registry.Register<BoxCollider2D>("Engine.BoxCollider2D")
      .Field("isTrigger", static_cast<bool BoxCollider2D::*>(&BoxCollider2D::isTrigger))
      .Field("offset", static_cast<Vector2 BoxCollider2D::*>(&BoxCollider2D::offset))
      .Field("size", &BoxCollider2D::size);
  registry.Register<SphereCollider>("Engine.SphereCollider")
      .Field("isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::isTrigger))
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  // The strings are the keys by which types and fields are known, so renaming a C++ member must
  // leave its string as it is.
  registry.Register<BoxCollider>("Engine.BoxCollider")
      .Field("isTrigger", static_cast<bool BoxCollider::*>(&BoxCollider::isTrigger))
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  // The recorded forces are not registered, just the settings.
  registry.Register<Rigidbody>("Engine.Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
  registry.Register<Rigidbody2D>("Engine.Rigidbody2D")
      .Field("mass", &Rigidbody2D::mass)
      .Field("gravityScale", &Rigidbody2D::gravityScale);
}

}  // namespace Engine
