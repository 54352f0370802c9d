/*
 * Routes a camera's picture into a texture common to all instances, through a greyscale material
 * when a shader is set. Awake creates or reuses the texture and binds the camera, and Start fits
 * the camera to the screen. Setup adds a model and chooses the grey level, which OnRenderImage
 * reads afresh for each image.
 */
#include "presentation/model_display_on_ui.h"

#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

std::shared_ptr<Engine::RenderTexture> ModelDisplayOnUi::TEX;

int ModelDisplayOnUi::LuminosityAmount() {
  static const int id = Engine::Shader::PropertyToID("_LuminosityAmount");
  return id;
}

std::shared_ptr<Engine::RenderTexture> ModelDisplayOnUi::RenderTex() const {
  // Only the first caller's texWidth and texHeight count; later instances get the existing texture
  // whatever their own sizes.
  if (!TEX) {
    auto texture =
        std::make_shared<Engine::RenderTexture>(texWidth, texHeight, 24, Engine::RenderTextureFormat::ARGB32);
    texture->Create();
    TEX = std::move(texture);
  }
  return TEX;
}

const std::shared_ptr<Engine::Material>& ModelDisplayOnUi::material() {
  // A material already made is kept even if curShader changes to another shader; OnDisable drops
  // it, and the next image with a shader builds a new one.
  if (!curMaterial && curShader) {
    curMaterial = std::make_shared<Engine::Material>(curShader);
    curMaterial->hideFlags = Engine::HideFlags::HideAndDontSave;
  }
  return curMaterial;
}

void ModelDisplayOnUi::Awake() {
  m_Camera = GetComponent<Engine::Camera>();
  if (m_Camera) m_Camera->targetTexture = RenderTex();
}

void ModelDisplayOnUi::Start() {
  if (!m_Camera) return;
  float w = static_cast<float>(Engine::Application::screenWidth());
  float h = static_cast<float>(Engine::Application::screenHeight());
  // Scales by the ratio of the two aspect ratios: a 1080 × 2160 screen gives 1.8 × 0.5 / 0.5625 =
  // 1.6, the reference screen 1.8.
  float size = baseCustomSize * (w / h) / (baseScreenW / baseScreenH);
  // A zero screen or reference side gives no usable size; the camera keeps its own.
  if (std::isfinite(size) && size > 0.0f) m_Camera->orthographicSize = size;
}

void ModelDisplayOnUi::OnDisable() {
  curMaterial.reset();
}

void ModelDisplayOnUi::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                     const std::shared_ptr<Engine::RenderTexture>& destination) {
  if (!curShader) {
    Engine::Graphics::Blit(source, destination);
    return;
  }
  const std::shared_ptr<Engine::Material>& grey = material();
  grey->SetFloat(LuminosityAmount(), grayScaleAmount);
  Engine::Graphics::Blit(source, destination, grey);
}

void ModelDisplayOnUi::Setup(std::string_view path, bool isUnlock) {
  // Set before the load, so the grey level changes even when the template is missing.
  grayScaleAmount = isUnlock ? 0.0f : 1.0f;
  auto tmpl = Engine::Resources::Load<Engine::ObjectTemplate>(path);
  if (!tmpl) {
    Engine::Log::Error("Do not find ----------- " + std::string(path));
    return;
  }
  m_ModelObject = Engine::Instantiate(*tmpl, m_Container.Get(), false);
}

void ModelDisplayOnUi::LightEnable(bool enable) {
  // Switches the light's whole object, so other components on it and its children go with it.
  if (m_DirectionLight) m_DirectionLight->gameObject()->SetActive(enable);
}

void ModelDisplayOnUi::Reset() {
  // The next RenderTex call makes a new texture with that caller's size.
  TEX.reset();
}

void RegisterModelDisplayOnUi(Engine::ComponentRegistry& registry) {
  using M = ModelDisplayOnUi;
  registry.Register<M>("ModelDisplayOnUi")
      .Field("m_Container", &M::m_Container)
      .Field("m_DirectionLight", &M::m_DirectionLight)
      .Field("baseScreenW", &M::baseScreenW)
      .Field("baseScreenH", &M::baseScreenH)
      .Field("texWidth", &M::texWidth)
      .Field("texHeight", &M::texHeight)
      .Field("baseCustomSize", &M::baseCustomSize)
      .Field("curShader", &M::curShader)
      .Field("grayScaleAmount", &M::grayScaleAmount)
      .Field("defaultModelPath", &M::defaultModelPath);
}
