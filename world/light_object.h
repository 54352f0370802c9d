// GameLogic::LightObject: a lamp mesh that registers itself so that scripts can switch every lamp
// together. The list of registered renderers only grows: it outlives scene loads, and a renderer
// destroyed with its scene stays listed and tests as absent.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/render/renderer.h"

namespace GameLogic {

class LightObject final : public Engine::Component {
 public:
  LightObject() = default;

  // Its own mesh renderer (absent when the object has none).
  Engine::Ref<Engine::MeshRenderer> mr;

  // A copy of the registered renderers, in registration order.
  static std::vector<Engine::Ref<Engine::MeshRenderer>> GetMeshRenderers();
  // Empties the list, for tests that start a fresh process.
  static void ResetList();

  void Awake() override;
};

}  // namespace GameLogic
