/*
 * Reads an image's size from its PNG header and keeps the file's bytes as a sprite without
 * decoding pixels. The loader for ".png" refuses bytes that PngPixelSize rejects, whereas the
 * Sprite constructor accepts them and falls back to 0 x 0, so sprites from the loader have
 * non-zero sides. SpriteFromJson finds sprites through Resources, so RegisterLoader has to run
 * before a scene can name a PNG.
 */
#include "platform/engine/sprite.h"

#include <cstring>

#include "platform/engine/errors.h"

namespace Engine {

namespace {

// Each byte is widened before the shift, since a uint8_t would become a signed int that 0x80 << 24
// overflows. The bytes 0, 0, 1, 44 give 300.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

std::optional<Vector2Int> PngPixelSize(const uint8_t* bytes, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (!bytes || size < 24 || std::memcmp(bytes, kSignature, 8) != 0) return std::nullopt;
  if (BigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return std::nullopt;
  // The width starts after 8 signature bytes, 4 of length and 4 of type; the height ends at byte
  // 24, the least size accepted above.
  uint32_t width = BigEndian32(bytes + 16);
  uint32_t height = BigEndian32(bytes + 20);
  // PNG limits sides to 2^31 - 1; a side must also fit an int here.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return Vector2Int(static_cast<int>(width), static_cast<int>(height));
}

Sprite::Sprite(std::string path, std::vector<uint8_t> bytes)
    : Asset(std::move(path)), bytes_(std::move(bytes)) {
  Vector2Int size = PngPixelSize(bytes_.data(), bytes_.size()).value_or(Vector2Int(0, 0));
  // The base Asset is built first, so name() is ready here: "Icons/x" gives "x".
  texture_ = std::make_shared<Texture2D>(name(), size.x, size.y);
}

Rect Sprite::rect() const {
  return Rect(0.0f, 0.0f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

void Sprite::RegisterLoader() {
  Resources::RegisterLoader(".png", [](std::string path, std::string bytes) -> std::shared_ptr<Asset> {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!PngPixelSize(data, bytes.size())) {
      throw FormatError("The image " + path + " has no readable PNG header");
    }
    return std::make_shared<Sprite>(std::move(path), std::vector<uint8_t>(data, data + bytes.size()));
  });
}

std::shared_ptr<Sprite> SpriteFromJson(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  if (!value.is_object() || !value.contains("asset") || !value["asset"].is_string()) {
    throw FormatError("A sprite is written as {\"asset\": \"<resource path>\"}, not " + value.dump());
  }
  const std::string path = value["asset"].get<std::string>();
  auto sprite = Resources::Load<Sprite>(path);
  if (!sprite) throw FormatError("No sprite at the resource path " + path);
  return sprite;
}

}  // namespace Engine
