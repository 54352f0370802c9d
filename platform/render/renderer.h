// Headless renderers: nothing is drawn, but the components keep what the host reads and writes
// (the enabled switch of a truck's lamp, the sorting order that picks the top-most sprite).
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/math/color.h"

namespace Engine {

// Base of the renderers; `enabled` (Component::SetEnabled) is the visibility switch.
class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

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

// Registers "Engine.MeshRenderer" and "Engine.SpriteRenderer".
void RegisterPlatformRender(ComponentRegistry& registry);

}  // namespace Engine
