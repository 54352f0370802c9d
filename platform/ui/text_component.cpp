#include "platform/ui/text_component.h"

#include "platform/engine/component_registry.h"

namespace Engine {

void RegisterUiText(ComponentRegistry& registry) {
  registry.Register<TextComponent>("Engine.Text")
      .Field("text", &TextComponent::text)
      .Field("font", &TextComponent::font);
  Font::RegisterLoader();
}

}  // namespace Engine
