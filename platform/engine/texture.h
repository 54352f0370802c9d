// Engine::Texture and Texture2D: images as the headless engine keeps them. A texture is its pixel
// size; a Texture2D also holds `Color` pixels (row 0 at the bottom), a format and a mipmap flag,
// and counts its uploads (`Apply`), since nothing reaches a graphics device here. Used by sprites,
// render records and the texture helpers of the core framework.
#pragma once

#include <string>
#include <vector>

#include "platform/math/color.h"

namespace Engine {

class Texture {
 public:
  Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
  virtual ~Texture() = default;
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
};

// The engine's numbers of the formats the host makes; pixels are kept as floats whatever the
// format, which only decides what an encoder writes (RGB24 has no alpha channel).
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D final : public Texture {
 public:
  // A sprite's texture: the default format with mipmaps.
  Texture2D(std::string name, int width, int height);
  // A new texture of the engine's default format (RGBA32) with mipmaps unless told otherwise.
  // Sides below 1 or above kMaxSide raise ArgumentError.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  static constexpr int kMaxSide = 16384;

  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }

  // The pixel at (x, y), the coordinates clamped into the texture. A texture nobody wrote to
  // reads as clear (its pixels are made on the first write, so a large sprite costs nothing).
  Color GetPixel(int x, int y) const;
  // Outside the texture: nothing.
  void SetPixel(int x, int y, const Color& color);
  // Row by row from the bottom, width x height entries. A sprite's texture with a side outside 1
  // to kMaxSide holds no pixels: this and the pixel store raise ArgumentError for it.
  std::vector<Color> GetPixels() const;
  // ArgumentError unless there are exactly width x height colours.
  void SetPixels(const std::vector<Color>& colors);
  // The pixel store for loops that touch many pixels (made on first use); the const form is null
  // while nobody has written a pixel.
  Color* pixelData();
  const Color* pixelData() const { return pixels_.empty() ? nullptr : pixels_.data(); }

  // The bilinear blend of the four texel centres nearest to (u, v) in [0, 1] texture space; the
  // texel indices are clamped at the edges.
  Color GetPixelBilinear(float u, float v) const;

  // Uploads the pixels (a count here).
  void Apply() { ++applyCount_; }
  int applyCount() const { return applyCount_; }

 private:
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = true;
  int applyCount_ = 0;
  // ArgumentError for a size outside 1 to kMaxSide a side.
  void CheckHoldable() const;
  std::vector<Color> pixels_;
};

}  // namespace Engine
