// Shows a 3D model inside the 2D interface: the camera on the component's object renders into
// one render texture shared by every instance (an interface raw image shows it), the model is
// instantiated from a resource template under a container, and a post-process material can turn
// the picture grey (a locked item). Host-only; main thread, driven by the engine's callbacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/render_records.h"

class ModelDisplayOnUi : public Engine::Component, public Engine::IRenderImageHandler {
 public:
  ModelDisplayOnUi() = default;

  // The one texture of all instances, made on first use and kept for the rest of the process.
  static std::shared_ptr<Engine::RenderTexture> TEX;

  Engine::Ref<Engine::Transform> m_Container;
  Engine::Ref<Engine::Light> m_DirectionLight;
  // The reference screen for which baseCustomSize is tuned.
  float baseScreenW = 1080.0f;
  float baseScreenH = 1920.0f;
  // The shared texture's size, taken from the instance that makes it.
  int texWidth = 512;
  int texHeight = 512;
  // The camera's orthographic size on the reference screen.
  float baseCustomSize = 1.8f;
  // The greyscale post-process; none copies the picture unchanged.
  std::shared_ptr<Engine::Shader> curShader;
  // "_LuminosityAmount": 0 full colour, 1 full grey.
  float grayScaleAmount = 1.0f;
  std::string defaultModelPath;
  std::shared_ptr<Engine::Material> curMaterial;
  Engine::Ref<Engine::Camera> m_Camera;
  Engine::Ref<Engine::GameObject> m_ModelObject;

  // The shader property id of "_LuminosityAmount", looked up once.
  static int LuminosityAmount();

  // The shared texture, made (texWidth × texHeight, 24-bit depth, ARGB32) when absent.
  std::shared_ptr<Engine::RenderTexture> RenderTex() const;
  // curMaterial, made from curShader when absent; none without a shader.
  const std::shared_ptr<Engine::Material>& material();
  // Greys the picture unless isUnlock, then adds the model at path under the container (earlier
  // models stay). A missing template is logged at error level.
  void Setup(std::string_view path, bool isUnlock);
  void LightEnable(bool enable);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                     const std::shared_ptr<Engine::RenderTexture>& destination) override;

  // Drops the shared texture (tests; a run keeps it).
  static void Reset();
};

void RegisterModelDisplayOnUi(Engine::ComponentRegistry& registry);
