/*
 * Writes textures to image files, makes copies at the same or another size, copies screen pixels
 * into a texture and blends one texture over another. Sizes pass down a chain: GetScaled rounds
 * each side and calls GetResized, which leaves equal sizes to NewCopy, and Overlay with a size
 * also goes through GetResized. CaptureScreen and Overlay first work out the range of overlapping
 * offsets, then loop over it, and apply source even when nothing overlaps. The functions keep no
 * state between calls.
 */
#include "core/texture2d_extension.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/errors.h"
#include "platform/engine/file_commit.h"
#include "platform/math/mathf.h"
#include "platform/render/image_conversion.h"
#include "platform/render/screen_buffer.h"

namespace {

bool EndsWithIgnoringCase(const std::string& text, std::string_view suffix) {
  // Must come first: with a shorter text, text.end() minus the suffix length would point before
  // its beginning.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values other than EOF, and a plain
                      // char above 0x7F may be negative, hence the casts.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  Engine::WriteFileWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Half to even, as the engine's rounding; a side that rounds below 1 has no pixels.
int ScaledSide(int side, float scale, const char* axis) {
  // The product in single precision, as the engine computes it (5 x 0.1 is then 0.5, giving 0).
  double scaled = std::nearbyint(static_cast<double>(static_cast<float>(side) * scale));
  // Written as a negation so that NaN, for which >= is false, raises too.
  if (!(scaled >= 1.0)) {
    throw Engine::ArgumentError(std::string("Scaling ") + std::to_string(side) + " pixels by " +
                                std::to_string(scale) + " leaves no pixel on the " + axis + " axis");
  }
  // Compared while still a double, because converting a value outside int's range is undefined: 5
  // pixels scaled by 1e9 make 5e9.
  if (scaled > Engine::Texture2D::kMaxSide) return Engine::Texture2D::kMaxSide + 1;  // raised by the texture
  return static_cast<int>(scaled);
}

// The pixel a screen coordinate falls in, kept well inside int (NaN as 0).
int PixelOf(float coordinate) {
  constexpr float kLimit = 1.0e9f;
  // NaN would pass through std::clamp unchanged, and converting it to int is undefined.
  if (!(coordinate == coordinate)) return 0;
  // Floor, not truncation, so that -0.5 falls in pixel -1 and not in pixel 0.
  return static_cast<int>(std::floor(std::clamp(coordinate, -kLimit, kLimit)));
}

}  // namespace

void Texture2DExtension::Save(const Texture2D& tex, const std::string& path) {
  if (EndsWithIgnoringCase(path, ".jpg") || EndsWithIgnoringCase(path, ".jpeg")) {
    SaveToJPG(tex, path);
  } else {
    SaveToPNG(tex, path);
  }
}

void Texture2DExtension::SaveToJPG(const Texture2D& tex, const std::string& path) {
  WriteBytes(path, Engine::ImageConversion::EncodeToJPG(tex));
}

void Texture2DExtension::SaveToPNG(const Texture2D& tex, const std::string& path) {
  WriteBytes(path, Engine::ImageConversion::EncodeToPNG(tex));
}

std::shared_ptr<Engine::Texture2D> Texture2DExtension::NewCopy(const Texture2D& tex) {
  auto copy = std::make_shared<Texture2D>(tex.width(), tex.height());
  if (tex.pixelData()) copy->SetPixels(tex.GetPixels());
  copy->Apply();
  return copy;
}

std::shared_ptr<Engine::Texture2D> Texture2DExtension::GetResized(const Texture2D& tex, int width,
                                                                  int height) {
  if (width < 1 || height < 1) {
    throw Engine::ArgumentError("A texture cannot be resized to " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels");
  }
  if (tex.width() == width && tex.height() == height) return NewCopy(tex);
  auto resized = std::make_shared<Texture2D>(width, height, tex.format(), false);
  Engine::Color* out = resized->pixelData();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The sample point carries no half-pixel offset, so u and v start at 0 and never reach 1: at
      // width 4 the last column samples u = 0.75.
      out[static_cast<size_t>(y) * width + x] =
          tex.GetPixelBilinear(static_cast<float>(x) / static_cast<float>(width),
                               static_cast<float>(y) / static_cast<float>(height));
    }
  }
  resized->Apply();
  return resized;
}

std::shared_ptr<Engine::Texture2D> Texture2DExtension::GetScaled(const Texture2D& tex, float scaleX,
                                                                 float scaleY) {
  // Each side rounds on its own, so the proportions can shift: 5 x 3 scaled by 0.5 becomes 2 x 2.
  return GetResized(tex, ScaledSide(tex.width(), scaleX, "x"), ScaledSide(tex.height(), scaleY, "y"));
}

void Texture2DExtension::CaptureScreen(Texture2D& source, const Engine::Rect& fromRect, int toX, int toY) {
  const int fromX = PixelOf(fromRect.xMin());
  const int fromY = PixelOf(fromRect.yMin());
  // Both edges are floored before subtracting, so a rectangle from 0.6 to 2.4 spans pixels 0 and
  // 1, w = 2. An extent of zero or less leaves the range below empty.
  const long long w = static_cast<long long>(PixelOf(fromRect.xMax())) - fromX;
  const long long h = static_cast<long long>(PixelOf(fromRect.yMax())) - fromY;
  const int screenW = Engine::ScreenBuffer::width();
  const int screenH = Engine::ScreenBuffer::height();
  // Offsets (c, r) into the rectangle whose screen pixel and texture pixel both exist (wide
  // arithmetic: the corners may be any int).
  using Wide = long long;
  // With fromX = -1, toX = 0, w = 4, a screen 10 wide and a texture 2 wide, c0 = 1 and c1 = min(4,
  // 11, 2) = 2: screen column 0 goes to texture column 1.
  const Wide c0 = std::max<Wide>({0, -Wide(fromX), -Wide(toX)});
  const Wide c1 = std::min<Wide>({w, Wide(screenW) - fromX, Wide(source.width()) - toX});
  const Wide r0 = std::max<Wide>({0, -Wide(fromY), -Wide(toY)});
  const Wide r1 = std::min<Wide>({h, Wide(screenH) - fromY, Wide(source.height()) - toY});
  if (c0 < c1 && r0 < r1) {
    Engine::Color* pixels = source.pixelData();
    for (Wide r = r0; r < r1; ++r) {
      Engine::Color* row = pixels + static_cast<size_t>(toY + r) * source.width();
      for (Wide c = c0; c < c1; ++c) {
        row[toX + c] =
            Engine::ScreenBuffer::GetPixel(static_cast<int>(fromX + c), static_cast<int>(fromY + r));
      }
    }
  }
  source.Apply();
}

void Texture2DExtension::Overlay(Texture2D& source, const Texture2D& target, int x, int y) {
  Overlay(source, target, x, y, target.width(), target.height());
}

void Texture2DExtension::Overlay(Texture2D& source, const Texture2D& target, int x, int y, int width,
                                 int height) {
  // Owns the resized target until the blend ends; t only points to it.
  std::shared_ptr<Texture2D> resized;
  const Texture2D* t = &target;
  if (target.width() != width || target.height() != height) {
    resized = GetResized(target, width, height);
    t = resized.get();
  }
  const int tw = t->width();
  const int th = t->height();
  const int sw = source.width();
  const int sh = source.height();
  // Columns i and rows jj of the target whose source pixel (x + i, y + jj) exists.
  // Wide arithmetic: x and y may be any int.
  const int i0 = static_cast<int>(std::max<long long>(0, -static_cast<long long>(x)));
  // With x = 3, a source 4 wide and a target 2 wide, i1 = 1, so one column is blended; x = 100
  // clamps to 0 and leaves none.
  const int i1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(sw) - x, 0, tw));
  const int j0 = static_cast<int>(std::max<long long>(0, -static_cast<long long>(y)));
  const int j1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(sh) - y, 0, th));
  const Engine::Color* tp = t->pixelData();
  // A target nobody wrote to is clear everywhere: blending it changes nothing.
  if (tp && i0 < i1 && j0 < j1) {
    Engine::Color* sp = source.pixelData();
    for (int jj = j0; jj < j1; ++jj) {
      Engine::Color* srow = sp + static_cast<size_t>(y + jj) * sw + (x + i0);
      const Engine::Color* trow = tp + static_cast<size_t>(jj) * tw + i0;
      for (int k = 0, n = i1 - i0; k < n; ++k) {
        const Engine::Color& tc = trow[k];
        Engine::Color& s = srow[k];
        // Only the weight is clamped, not the alpha being blended in: tc.a = 3 over s.a = 1 gives
        // a = 1 and s.a = 1 + (3 - 1) * 1 = 3.
        const float a = Engine::Mathf::Clamp01(tc.a);
        s.r += (tc.r - s.r) * a;
        s.g += (tc.g - s.g) * a;
        s.b += (tc.b - s.b) * a;
        s.a += (tc.a - s.a) * a;
      }
    }
  }
  source.Apply();
}
