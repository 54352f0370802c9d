/*
 * Registers Font as the resource type for font files and resolves a font's JSON form through
 * Resources.
 */
#include "platform/ui/font.h"

#include "platform/engine/errors.h"

namespace Engine {

void Font::RegisterLoader() {
  for (const char* extension : {".ttf", ".otf"}) {
    Resources::RegisterLoader(extension, [](std::string path, std::string bytes) {
      return std::make_shared<Font>(std::move(path), std::move(bytes));
    });
  }
}

std::shared_ptr<Font> FontFromJson(const nlohmann::json& value) {
  // Null is the one input that gives a null font; a wrong shape or an unknown path throws, so
  // callers can tell them apart.
  if (value.is_null()) return nullptr;
  if (!value.is_object() || !value.contains("asset") || !value["asset"].is_string()) {
    throw FormatError("A font is written as {\"asset\": \"<resource path>\"}, not " + value.dump());
  }
  const std::string path = value["asset"].get<std::string>();
  auto font = Resources::Load<Font>(path);
  if (!font) throw FormatError("No font at the resource path " + path);
  return font;
}

}  // namespace Engine
