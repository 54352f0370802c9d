// Engine::TextComponent, the interface text element ("Engine.Text" in scenes and scripts): a
// graphic with the text it shows and the font it uses. Headless, it only keeps them for the
// components that set and read them (localised texts, local fonts).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace Engine {

class ComponentRegistry;

class TextComponent : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;
};

// Registers "Engine.Text" and the font loader.
void RegisterUiText(ComponentRegistry& registry);

}  // namespace Engine
