#include "platform/render/renderer.h"

namespace Engine {

namespace {

template <class T>
void RendererFields(FieldTableBuilder<T>& builder) {
  builder.template Property<bool>(
      "enabled", [](const T& r) { return r.enabled(); }, [](T& r, const bool& on) { r.SetEnabled(on); });
  builder.Field("sortingLayerName", static_cast<std::string T::*>(&T::sortingLayerName))
      .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder));
}

}  // namespace

void RegisterPlatformRender(ComponentRegistry& registry) {
  auto mesh = registry.Register<MeshRenderer>("Engine.MeshRenderer");
  RendererFields(mesh);
  auto sprite = registry.Register<SpriteRenderer>("Engine.SpriteRenderer");
  RendererFields(sprite);
  sprite.Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace Engine
