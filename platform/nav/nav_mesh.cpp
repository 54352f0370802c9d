/*
 * Answers nearest-walkable-point queries by a linear scan over one static list of surfaces.
 * Surfaces add themselves when enabled and drop out when disabled or destroyed; since the list
 * holds raw pointers, a surface has to leave it before its memory goes.
 */
#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/transform.h"

namespace Engine {

namespace {

std::vector<NavMeshSurface*>& Surfaces() {
  static std::vector<NavMeshSurface*> list;
  return list;
}

void Unregister(NavMeshSurface* surface) {
  std::erase(Surfaces(), surface);
}

}  // namespace

void NavMeshSurface::OnEnable() {
  auto& list = Surfaces();
  // A repeated enable must not add a second entry, as the list is also handed out through
  // surfaces().
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void NavMeshSurface::OnDisable() {
  Unregister(this);
}

void NavMeshSurface::OnDestroy() {
  Unregister(this);
}

const std::vector<NavMeshSurface*>& NavMesh::surfaces() {
  return Surfaces();
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  const float inf = std::numeric_limits<float>::infinity();
  hit = NavMeshHit{};
  hit.position = Vector3(inf, inf, inf);
  hit.distance = inf;
  if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z)) return false;
  float best = inf;
  for (NavMeshSurface* surface : Surfaces()) {
    // Shifting by less than 0 or more than 31 is undefined, so an area of 40 is treated as 31.
    int area = std::clamp(surface->area, 0, 31);
    if ((static_cast<unsigned>(areaMask) & (1u << area)) == 0) continue;
    Vector3 center = surface->transform()->position();
    float hx = std::abs(surface->size.x) * 0.5f;
    float hz = std::abs(surface->size.y) * 0.5f;
    Vector3 nearest(std::clamp(source.x, center.x - hx, center.x + hx), center.y,
                    std::clamp(source.z, center.z - hz, center.z + hz));
    float distance = Vector3::Distance(source, nearest);
    // The strict comparison with best lets the earlier-enabled surface win a tie; a NaN
    // maxDistance matches nothing.
    if (distance <= maxDistance && distance < best) {
      best = distance;
      hit.position = nearest;
      hit.distance = distance;
      hit.mask = area;
      hit.hit = true;
    }
  }
  return hit.hit;
}

}  // namespace Engine
