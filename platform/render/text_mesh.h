// Engine::TextMesh: text shown in the 3D world (a label over an object). Nothing is drawn; the
// component keeps the text and its look so that callers and tests can read what is shown.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/math/color.h"

namespace Engine {

class TextMesh final : public Component {
 public:
  TextMesh() = default;
  std::string text;
  int fontSize = 0;
  float characterSize = 1.0f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// Registers "Engine.TextMesh".
void RegisterPlatformTextMesh(ComponentRegistry& registry);

}  // namespace Engine
