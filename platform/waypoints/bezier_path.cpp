/*
 * Turns a chain of child transforms into a list of world points along joined cubic curves. Rebuild
 * fills the waypoint references, and GetPathPoints reads positions and handles afresh on each
 * call, so moved points count without another Rebuild, while added children need one.
 */
#include "platform/waypoints/bezier_path.h"

#include <algorithm>

#include "platform/math/mathf.h"

namespace Engine {

namespace {

Vector3 HandleOf(const Transform* point, const char* name) {
  const Transform* handle = point->Find(name);
  return handle ? handle->position() : point->position();
}

// The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Vector3 Cubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

}  // namespace

void BezierPath::Rebuild() {
  waypoints.clear();
  for (Transform* child : transform()->children()) waypoints.emplace_back(child);
}

float BezierPath::DensityOf(int segment) const {
  if (useSegmentDensities && segment >= 0 && segment < static_cast<int>(segmentDensities.size()))
    return segmentDensities[static_cast<size_t>(segment)];
  return defaultDensity;
}

std::vector<Vector3> BezierPath::GetPathPoints() const {
  std::vector<const Transform*> points;
  for (const auto& ref : waypoints) {
    if (const Transform* t = ref.Get()) points.push_back(t);
  }
  std::vector<Vector3> out;
  for (size_t j = 0; j + 1 < points.size(); ++j) {
    const Transform* a = points[j];
    const Transform* b = points[j + 1];
    Vector3 p0 = a->position();
    Vector3 p1 = HandleOf(a, "Right");
    Vector3 p2 = HandleOf(b, "Left");
    Vector3 p3 = b->position();
    // A density of 0.4 rounds to 0 and is raised to 1, which also keeps the division below valid.
    int steps = std::max(1, Mathf::RoundToInt(DensityOf(static_cast<int>(j))));
    for (int i = 0; i < steps; ++i) out.push_back(Cubic(p0, p1, p2, p3, static_cast<float>(i) / steps));
  }
  // Samples stop short of t = 1, since the next segment begins there; the final point has no next
  // segment.
  if (!points.empty()) out.push_back(points.back()->position());
  return out;
}

}  // namespace Engine
