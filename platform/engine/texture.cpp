/*
 * Stores a texture's pixels as one row-major array that stays empty until the first write. Reads
 * of an empty store answer with clear, while writes go through pixelData, which allocates the
 * store, or replace it whole in SetPixels. A size can therefore exist without its pixels, and
 * CheckHoldable guards the points where a full array has to be made.
 */
#include "platform/engine/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/errors.h"

namespace Engine {

// Takes any size without a check, unlike the constructor below; an unusable size raises an error
// only once pixels are asked for.
Texture2D::Texture2D(std::string name, int width, int height) : Texture(std::move(name), width, height) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture("", width, height), format_(format), mipChain_(mipChain) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw ArgumentError("A texture has 1 to " + std::to_string(kMaxSide) + " pixels a side, not " +
                        std::to_string(width) + " x " + std::to_string(height));
  }
}

Color Texture2D::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Color::clear;
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  return pixels_[static_cast<size_t>(y) * width() + x];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  // The bounds test above must come first, since pixelData allocates the whole store and the index
  // is not checked here.
  pixelData()[static_cast<size_t>(y) * width() + x] = color;
}

std::vector<Color> Texture2D::GetPixels() const {
  // The size is checked before it is multiplied out, as a negative side would turn into a huge
  // element count.
  if (pixels_.empty()) CheckHoldable();
  if (pixels_.empty()) return std::vector<Color>(static_cast<size_t>(width()) * height(), Color::clear);
  return pixels_;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
  size_t count = static_cast<size_t>(width()) * height();
  if (colors.size() != count) {
    throw ArgumentError("A " + std::to_string(width()) + " x " + std::to_string(height()) +
                        " texture takes " + std::to_string(count) + " colours, not " +
                        std::to_string(colors.size()));
  }
  pixels_ = colors;
}

// The returned pointer stays good only until SetPixels replaces the contents.
Color* Texture2D::pixelData() {
  if (pixels_.empty()) {
    CheckHoldable();
    pixels_.assign(static_cast<size_t>(width()) * height(), Color::clear);
  }
  return pixels_.data();
}

void Texture2D::CheckHoldable() const {
  // A sprite's texture takes its size from the file's header, which may name any size.
  if (width() < 1 || height() < 1 || width() > kMaxSide || height() > kMaxSide) {
    throw ArgumentError("A texture of " + std::to_string(width()) + " x " + std::to_string(height()) +
                        " pixels cannot hold pixels (1 to " + std::to_string(kMaxSide) + " a side)");
  }
}

// With a width of 4, u = 0.5 gives fx = 1.5, so texels 1 and 2 are blended half and half. At u =
// 0, fx is -0.5 and both indices clamp to 0, which yields the edge texel unchanged.
Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (pixels_.empty()) return Color::clear;
  // Texel centres sit at half-pixel offsets.
  float fx = u * width() - 0.5f;
  float fy = v * height() - 0.5f;
  float x0f = std::floor(fx);
  float y0f = std::floor(fy);
  float tx = fx - x0f;
  float ty = fy - y0f;
  // Clamps while still in float, because casting NaN or an out-of-range float to int is undefined.
  auto index = [](float f, int size) {
    if (!(f > 0.0f)) return 0;  // also NaN
    if (f >= static_cast<float>(size - 1)) return size - 1;
    return static_cast<int>(f);
  };
  int x0 = index(x0f, width());
  int x1 = index(x0f + 1.0f, width());
  int y0 = index(y0f, height());
  int y1 = index(y0f + 1.0f, height());
  auto at = [&](int x, int y) { return pixels_[static_cast<size_t>(y) * width() + x]; };
  Color bottom = Color::LerpUnclamped(at(x0, y0), at(x1, y0), tx);
  Color top = Color::LerpUnclamped(at(x0, y1), at(x1, y1), tx);
  return Color::LerpUnclamped(bottom, top, ty);
}

}  // namespace Engine
