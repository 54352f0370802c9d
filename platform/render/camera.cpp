/*
 * Converts points between world, viewport and screen space, builds picking rays and keeps the list
 * from which the main camera is chosen. Viewport space is the hub: screen conversions scale to or
 * from it, and world conversions go through the camera's transform. Both world directions share
 * HalfExtents, so that one undoes the other at the same depth. The z of a point is its depth in
 * front of the camera and passes through the screen conversions unchanged.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/render_records.h"

namespace Engine {

namespace {

// Every existing camera in creation order, so finding the main one allocates nothing.
std::vector<Camera*>& Cameras() {
  // Built on first use, so it is ready whenever the first camera is constructed.
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera::Camera() {
  Cameras().push_back(this);
}

Camera::~Camera() {
  // The list holds plain pointers, so a camera has to leave it before its memory goes.
  std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::All() {
  return Cameras();
}

void Camera::OnEnable() {
  InstallCameraRendering();
}

// With several matching cameras the first created wins; with none the result is null.
Camera* Camera::main() {
  for (Camera* camera : Cameras()) {
    if (camera->alive() && camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

// A zero or negative screen size in the facts would make every conversion divide by zero.
int Camera::pixelWidth() const {
  return std::max(1, Application::screenWidth());
}

int Camera::pixelHeight() const {
  return std::max(1, Application::screenHeight());
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// The field of view is vertical: at 60 degrees and depth 10 the half height is 10 * tan(30), about
// 5.77. An orthographic view has the same extents at any depth.
void Camera::HalfExtents(float z, float& halfWidth, float& halfHeight) const {
  halfHeight = orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  halfWidth = halfHeight * aspect();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  const Transform* t = transform();
  // Undoes the camera's position and then its rotation, which leaves x and y relative to the view
  // axis and z as depth.
  Vector3 local = Quaternion::Inverse(t->rotation()) * (position - t->position());
  float hw = 0.0f;
  float hh = 0.0f;
  HalfExtents(local.z, hw, hh);
  // Maps -hw..hw to 0..1, so a point on the view axis lands at 0.5.
  return {(local.x / hw + 1.0f) * 0.5f, (local.y / hh + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
  float hw = 0.0f;
  float hh = 0.0f;
  HalfExtents(position.z, hw, hh);
  Vector3 local{(position.x * 2.0f - 1.0f) * hw, (position.y * 2.0f - 1.0f) * hh, position.z};
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
  return {position.x * static_cast<float>(pixelWidth()), position.y * static_cast<float>(pixelHeight()),
          position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
  return {position.x / static_cast<float>(pixelWidth()), position.y / static_cast<float>(pixelHeight()),
          position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
  Vector3 start = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
  const Transform* t = transform();
  // Orthographic rays are parallel; perspective rays run from the camera's position through the
  // point on the near plane, where both kinds start.
  Vector3 direction = orthographic ? t->forward() : start - t->position();
  return Ray(start, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
  return ViewportPointToRay(ScreenToViewportPoint(position));
}

void RegisterPlatformCamera(ComponentRegistry& registry) {
  // enabled goes through SetEnabled instead of being written as a plain field.
  registry.Register<Camera>("Engine.Camera")
      .Property<bool>(
          "enabled", [](const Camera& c) { return c.enabled(); },
          [](Camera& c, const bool& on) { c.SetEnabled(on); })
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace Engine
