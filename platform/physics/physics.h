// The overlap queries of the headless physics, in 3D (Physics) and on the x/y plane
// (Physics2D). Only enabled colliders on active objects whose layer is in the mask count;
// results come in collider creation order. The NonAlloc forms fill the caller's buffer, stop
// at its length and return how many they wrote. The ray casts give the nearest hit (the
// earliest-created collider among equally near ones); an origin inside a shape hits it at
// distance 0, and a zero or non-finite direction hits nothing.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class Collider;
class Collider2D;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  float distance = 0.0f;
};

// Physics2D::Raycast answers with one of these; collider is nullptr when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  float distance = 0.0f;

  explicit operator bool() const { return collider != nullptr; }
};

class Physics {
 public:
  // Every layer but "Ignore Raycast" (2).
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr int AllLayers = -1;

  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                              int layerMask = AllLayers);
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers);

  // True when the ray from origin along direction meets a collider within maxDistance.
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
  // As above; hitInfo receives the nearest hit, or is reset when there is none.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hitInfo,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
  // Every collider the ray meets within maxDistance, in collider creation order (not by
  // distance), written into results up to its length; returns how many were written.
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                             float maxDistance = std::numeric_limits<float>::infinity(),
                             int layerMask = DefaultRaycastLayers);
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance = std::numeric_limits<float>::infinity(),
                             int layerMask = DefaultRaycastLayers);
};

class Physics2D {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr int AllLayers = -1;

  static std::vector<Collider2D*> OverlapCircleAll(const Vector2& point, float radius,
                                                   int layerMask = DefaultRaycastLayers);
  static int OverlapCircleNonAlloc(const Vector2& point, float radius, std::span<Collider2D*> results,
                                   int layerMask = DefaultRaycastLayers);
  // The first collider under the point, or nullptr.
  static Collider2D* OverlapPoint(const Vector2& point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(const Vector2& point, int layerMask = DefaultRaycastLayers);
  static int OverlapPointNonAlloc(const Vector2& point, std::span<Collider2D*> results,
                                  int layerMask = DefaultRaycastLayers);

  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = DefaultRaycastLayers);
};

}  // namespace Engine
