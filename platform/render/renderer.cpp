/*
 * Registers the render components with their serialized fields and works out a renderer's world
 * box. RendererFields gives mesh and sprite renderers the same shared fields, and the sprite then
 * adds its own. Boxes in scene data come in through BoundsFromJson.
 */
#include "platform/render/renderer.h"

#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/render_records.h"
#include "platform/render/text_mesh.h"

namespace Engine {

namespace {

// The casts turn pointers to Renderer's members into pointers to T's members, which is the type
// the builder for T works with.
template <class T>
void RendererFields(FieldTableBuilder<T>& builder) {
  // A property rather than a field, so loading goes through SetEnabled.
  builder.template Property<bool>(
      "enabled", [](const T& r) { return r.enabled(); }, [](T& r, const bool& on) { r.SetEnabled(on); });
  builder.Field("sortingLayerName", static_cast<std::string T::*>(&T::sortingLayerName))
      .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder))
      .Field("localBounds", static_cast<Bounds T::*>(&T::localBounds))
      .Field("sharedMaterial", static_cast<std::shared_ptr<Material> T::*>(&T::sharedMaterial));
}

}  // namespace

Bounds BoundsFromJson(const nlohmann::json& value) {
  if (!value.is_object())
    throw FormatError("A box is written as {\"center\": [x, y, z], \"size\": [x, y, z]}, not " +
                      value.dump());
  Vector3 center = value.contains("center") ? Vector3FromJson(value["center"]) : Vector3::zero;
  Vector3 size = value.contains("size") ? Vector3FromJson(value["size"]) : Vector3::zero;
  return Bounds(center, size);
}

Bounds Renderer::bounds() const {
  const Transform* t = transform();
  const Vector3 lo = localBounds.min();
  const Vector3 hi = localBounds.max();
  // Seeded with corner 0; starting from a default box could wrongly take in the world origin.
  Bounds world(t->TransformPoint(lo), Vector3::zero);
  // Each bit picks hi or lo on one axis: corner 5 (bits 1 and 4) is hi.x, lo.y, hi.z.
  for (int corner = 1; corner < 8; ++corner) {
    world.Encapsulate(t->TransformPoint(
        {(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z}));
  }
  return world;
}

void RegisterPlatformRender(ComponentRegistry& registry) {
  RegisterPlatformRenderRecords(registry);
  RegisterPlatformTextMesh(registry);
  auto mesh = registry.Register<MeshRenderer>("Engine.MeshRenderer");
  RendererFields(mesh);
  auto sprite = registry.Register<SpriteRenderer>("Engine.SpriteRenderer");
  RendererFields(sprite);
  sprite.Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace Engine
