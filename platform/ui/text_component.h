// Engine::TextComponent, the interface text element ("Engine.Text" in scenes and scripts): a
// graphic with the text it shows, its colour and the font it uses. Headless, it only keeps them
// for the components that set and read them (localised texts, local fonts, typing effects). With
// supportRichText the text may hold tags (<b>, <i>, <size=..>, <color=..>) that a drawn text
// would apply and not show.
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
  bool supportRichText = true;
};

// Registers "Engine.Text" and the font loader.
void RegisterUiText(ComponentRegistry& registry);

}  // namespace Engine
