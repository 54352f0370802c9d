// Texture2DExtension: saving a texture as a PNG or JPEG file, copies at the same or another size,
// reading screen pixels into a texture and alpha-blending one texture over another. Host-internal.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/texture.h"
#include "platform/math/rect.h"

class Texture2DExtension {
 public:
  using Texture2D = Engine::Texture2D;

  // JPEG when the path ends with ".jpg" or ".jpeg" in any letter case, otherwise PNG. The file
  // is written whole or not at all (a temporary file renamed over it); Engine::IOError when it
  // cannot be written, the previous file then stays.
  static void Save(const Texture2D& tex, const std::string& path);
  // The engine's JPEG encoder at its default quality, or its PNG encoder.
  static void SaveToJPG(const Texture2D& tex, const std::string& path);
  static void SaveToPNG(const Texture2D& tex, const std::string& path);

  // The same size in the default format (with mipmaps), the source's pixels, applied.
  static std::shared_ptr<Texture2D> NewCopy(const Texture2D& tex);
  // NewCopy at the same size; otherwise the source's format without mipmaps, pixel (x, y) the
  // source's bilinear sample at (x / width, y / height), applied. A side below 1 raises
  // Engine::ArgumentError.
  static std::shared_ptr<Texture2D> GetResized(const Texture2D& tex, int width, int height);
  // GetResized to (width * scaleX, height * scaleY), each rounded half to even.
  static std::shared_ptr<Texture2D> GetScaled(const Texture2D& tex, float scaleX, float scaleY);

  // Copies the screen pixels of fromRect (Engine::ScreenBuffer) into source with fromRect's
  // lower-left corner at (toX, toY), then applies source. Only pixels that lie both on the screen
  // and in the texture are copied.
  static void CaptureScreen(Texture2D& source, const Engine::Rect& fromRect, int toX, int toY);

  // Blends target over source with target's lower-left pixel at (x, y): s + (t - s) * t.a, t.a
  // clamped to [0, 1]; target is first resized to (width, height) when its size differs (the
  // caller's texture stays as it is). Only pixels inside source change; source is applied once.
  static void Overlay(Texture2D& source, const Texture2D& target, int x, int y);
  static void Overlay(Texture2D& source, const Texture2D& target, int x, int y, int width, int height);
};
