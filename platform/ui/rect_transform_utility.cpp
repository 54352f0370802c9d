/*
 * Converts between screen points and the plane of an interface rectangle. The functions build on
 * each other: a screen point becomes a ray, the ray meets the rectangle's plane, the hit is taken
 * into local space, and there it is tested against the rectangle. A null camera means that world x
 * and y are already screen coordinates.
 */
#include "platform/ui/rect_transform_utility.h"

#include <cmath>

#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y};
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
  if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
  return Ray({screenPoint.x, screenPoint.y, 0.0f}, Vector3::forward);
}

// Intersects the unbounded plane through the pivot, so a hit may lie outside the rectangle. On
// failure the output is zero.
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero;
  if (!rect) return false;
  const Transform* t = rect->transform();
  Ray ray = ScreenPointToRay(camera, screenPoint);
  Vector3 normal = t->rotation() * Vector3::back;
  // The sign is ignored below, so a rectangle seen from behind is hit as well.
  float facing = Vector3::Dot(ray.direction, normal);
  // Edge-on within rounding counts as parallel.
  if (!(std::fabs(facing) > 1e-6f)) return false;
  // For an unrotated rectangle 5 units ahead this is −5 / −1 = 5; 5 units behind it is −5, which
  // passes only without a camera.
  float distance = Vector3::Dot(t->position() - ray.origin, normal) / facing;
  // Without a camera the screen has no behind: the whole line counts.
  if (!std::isfinite(distance) || (camera && distance < 0.0f)) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  // Zero is also the pivot's own local point, so callers must go by the return value to tell a
  // miss.
  localPoint = Vector2::zero;
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  Vector3 local = rect->transform()->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  // A rectangle scaled to nothing on an axis covers no point (the inverse scale would map every
  // point onto its pivot).
  if (!rect) return false;
  const Vector3 scale = rect->transform()->lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  // Both sides are in unscaled local units measured from the pivot, so rotation and scale are
  // already accounted for.
  return rect->rect().Contains(local);
}

}  // namespace Engine
