// Engine::Font: a font file under Resources/ (".ttf", ".otf"), kept as its bytes with its name;
// the headless engine draws nothing with it. Text components name one; scene files write it as
// {"asset": "Fonts/CN"}, its resource path.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/field_value.h"
#include "platform/engine/resources.h"

namespace Engine {

class Font final : public Asset {
 public:
  Font(std::string path, std::string bytes) : Asset(std::move(path)), bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }

  // Makes Resources load font files as fonts.
  static void RegisterLoader();

 private:
  std::string bytes_;
};

// Reads {"asset": path} (null for none). A path that is no font raises FormatError naming it.
std::shared_ptr<Font> FontFromJson(const nlohmann::json& value);

template <>
struct FieldValue<std::shared_ptr<Font>> : JsonFieldValue {
  static nlohmann::json ToJson(const std::shared_ptr<Font>& font) {
    if (!font) return nullptr;
    return nlohmann::json{{"asset", font->path()}};
  }
  static std::shared_ptr<Font> FromJson(const nlohmann::json& json) { return FontFromJson(json); }
};

}  // namespace Engine
