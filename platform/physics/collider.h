// 3D colliders of the headless physics: spheres and axis-aligned boxes that follow the
// transform's position and lossy scale (rotation ignored); Physics::OverlapSphere and
// Physics::Raycast test them.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;

  // The body on this object or the nearest parent, or nullptr.
  Rigidbody* attachedRigidbody() const;

  Vector3 WorldCenter() const;
  // The world box the shape fills.
  virtual Bounds bounds() const = 0;
  virtual bool OverlapsSphere(const Vector3& center, float radius) const = 0;
  // Distance along the ray (unit direction) to where it enters the shape: 0 when the origin
  // lies inside, a negative value when the ray misses.
  virtual float RayEntry(const Vector3& origin, const Vector3& unitDirection) const = 0;

 protected:
  Collider();
  virtual Vector3 LocalCenter() const = 0;
};

// Every existing 3D collider in creation order (live or not), so the queries walk them
// without building a list.
const std::vector<Collider*>& AllColliders();

class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  Vector3 center;
  float radius = 0.5f;

  // radius times the largest |lossy scale| component.
  float WorldRadius() const;
  Bounds bounds() const override;
  bool OverlapsSphere(const Vector3& center, float radius) const override;
  float RayEntry(const Vector3& origin, const Vector3& unitDirection) const override;

 protected:
  Vector3 LocalCenter() const override { return center; }
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  Vector3 center;
  Vector3 size{1.0f, 1.0f, 1.0f};

  Vector3 WorldHalfSize() const;
  Bounds bounds() const override;
  bool OverlapsSphere(const Vector3& center, float radius) const override;
  float RayEntry(const Vector3& origin, const Vector3& unitDirection) const override;

 protected:
  Vector3 LocalCenter() const override { return center; }
};

}  // namespace Engine
