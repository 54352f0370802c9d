// The overlap queries of the headless physics, in 3D (Physics) and on the x/y plane
// (Physics2D). Only enabled colliders on active objects whose layer is in the mask count;
// results come in collider creation order. The NonAlloc forms fill the caller's buffer, stop
// at its length and return how many they wrote.
#pragma once

#include <span>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class Collider;
class Collider2D;

class Physics {
 public:
  // Every layer but "Ignore Raycast" (2).
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr int AllLayers = -1;

  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                              int layerMask = AllLayers);
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers);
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
};

}  // namespace Engine
