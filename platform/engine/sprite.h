// Engine::Sprite: an image asset as the headless engine keeps it. Nothing is decoded or drawn; a
// sprite is the bytes of its image file with the pixel size read from the file's header (a PNG's
// IHDR chunk) and a texture of that size (texture.h).
// Resources loads "*.png" files under Resources/ as sprites once Sprite::RegisterLoader has run;
// scene files name a sprite as {"asset": "Guide/Portrait"}, its resource path.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/field_value.h"
#include "platform/engine/resources.h"
#include "platform/engine/texture.h"
#include "platform/math/rect.h"
#include "platform/math/vector2_int.h"

namespace Engine {

// The pixel size in a PNG file's header; nullopt when the bytes are no PNG or the header is cut
// short or names a zero or oversized side.
std::optional<Vector2Int> PngPixelSize(const uint8_t* bytes, size_t size);

class Sprite final : public Asset {
 public:
  // The size comes from the bytes when they hold a PNG header, else it is 0 x 0 (addressable
  // entries may carry any image bytes).
  Sprite(std::string path, std::vector<uint8_t> bytes);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The whole image in pixels: (0, 0, width, height).
  Rect rect() const;
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

  // Makes Resources load ".png" files as sprites; a file whose header does not read raises
  // FormatError naming it.
  static void RegisterLoader();

 private:
  std::vector<uint8_t> bytes_;
  std::shared_ptr<Texture2D> texture_;
};

// Reads {"asset": path} (null for none). A path that is no sprite raises FormatError naming it.
std::shared_ptr<Sprite> SpriteFromJson(const nlohmann::json& value);

template <>
struct FieldValue<std::shared_ptr<Sprite>> : JsonFieldValue {
  static nlohmann::json ToJson(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return nullptr;
    return nlohmann::json{{"asset", sprite->path()}};
  }
  static std::shared_ptr<Sprite> FromJson(const nlohmann::json& json) { return SpriteFromJson(json); }
};

}  // namespace Engine
