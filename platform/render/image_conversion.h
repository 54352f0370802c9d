// Engine::ImageConversion: a Texture2D's pixels as PNG or JPEG file bytes (libpng, libjpeg).
// Nothing is decoded here; the texture helpers use the encoders to save textures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/texture.h"

namespace Engine {

class ImageConversion {
 public:
  // The engine's JPEG quality when none is given.
  static constexpr int kDefaultJpegQuality = 75;

  // 8 bits a channel, the top row first; RGB24 textures without alpha, the others with it.
  static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
  // Baseline JPEG of the colour channels; quality is clamped to 1..100.
  static std::vector<uint8_t> EncodeToJPG(const Texture2D& texture, int quality = kDefaultJpegQuality);
};

}  // namespace Engine
