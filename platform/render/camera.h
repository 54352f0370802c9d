// Engine::Camera: the headless camera. Nothing is drawn; it holds the projection (orthographic
// size or perspective field of view, near and far planes) and converts points between the
// world, the screen (pixels from the lower-left corner) and the viewport (0 to 1 across the
// view, z the depth along the camera's forward). The pixel size is the screen size of the
// application facts. The view follows the transform's position and rotation; scale is ignored.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace Engine {

class RenderTexture;

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = false;
  // Half the view's height in world units (orthographic).
  float orthographicSize = 5.0f;
  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Where the camera renders; null for the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera", in creation order;
  // nullptr when there is none.
  static Camera* main();
  // Every existing camera in creation order (live or not).
  static const std::vector<Camera*>& All();

  // Frames this camera rendered at the end of a frame (render_records.h).
  int renderCount() const { return renderCount_; }
  void CountRender() { ++renderCount_; }
  void OnEnable() override;

  int pixelWidth() const;
  int pixelHeight() const;
  // pixelWidth / pixelHeight.
  float aspect() const;

  Vector3 WorldToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  // From the near plane through the point: along forward (orthographic), or away from the
  // camera's position (perspective). z of the point is ignored.
  Ray ScreenPointToRay(const Vector3& position) const;
  Ray ViewportPointToRay(const Vector3& position) const;

 private:
  // Half the view's width and height at depth z.
  void HalfExtents(float z, float& halfWidth, float& halfHeight) const;
  int renderCount_ = 0;
};

// Registers "Engine.Camera" (next to the renderers).
void RegisterPlatformCamera(ComponentRegistry& registry);

}  // namespace Engine
