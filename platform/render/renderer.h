// Headless renderers: nothing is drawn, but the components keep what the host reads and writes
// (the enabled switch of a truck's lamp, the sorting order that picks the top-most sprite).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_value.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"

namespace Engine {

// Scene files write a box as {"center": [x, y, z], "size": [x, y, z]}; a missing part is zero.
Bounds BoundsFromJson(const nlohmann::json& value);

template <>
struct FieldValue<Bounds> : JsonFieldValue {
  static nlohmann::json ToJson(const Bounds& b) {
    return nlohmann::json{{"center", Engine::ToJson(b.center)}, {"size", Engine::ToJson(b.size())}};
  }
  static Bounds FromJson(const nlohmann::json& json) { return BoundsFromJson(json); }
};

class Material;

// Base of the renderers; `enabled` (Component::SetEnabled) is the visibility switch.
class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  // The material it draws with, shared with every renderer given the same one; none by default.
  std::shared_ptr<Material> sharedMaterial;
  int sortingOrder = 0;
  // The drawn box in the object's own space (a mesh's or sprite's extent).
  Bounds localBounds{Vector3::zero, Vector3::zero};
  // The world-space box around localBounds as the transform places it (all eight corners).
  Bounds bounds() const;

 protected:
  Renderer() = default;
};

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
};

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() = default;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool flipX = false;
  bool flipY = false;
};

// Registers "Engine.MeshRenderer", "Engine.SpriteRenderer", "Engine.TextMesh" and the render
// records' types (render_records.h).
void RegisterPlatformRender(ComponentRegistry& registry);

}  // namespace Engine
