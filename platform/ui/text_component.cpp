/*
 * Registers the text component with its switch, its inherited graphic fields and its own text
 * settings, then the font loader that its font field relies on.
 */
#include "platform/ui/text_component.h"

#include "platform/engine/component_registry.h"

namespace Engine {

void RegisterUiText(ComponentRegistry& registry) {
  auto text = registry.Register<TextComponent>("Engine.Text");
  text.Property<bool>(
      "enabled", [](const TextComponent& c) { return c.enabled(); },
      [](TextComponent& c, const bool& on) { c.SetEnabled(on); });
  // Both members come from Graphic, so their pointers are cast to the registered type.
  text.Field("color", static_cast<Color TextComponent::*>(&TextComponent::color))
      .Field("raycastTarget", static_cast<bool TextComponent::*>(&TextComponent::raycastTarget))
      .Field("text", &TextComponent::text)
      .Field("font", &TextComponent::font)
      .Field("supportRichText", &TextComponent::supportRichText);
  Font::RegisterLoader();
}

}  // namespace Engine
