/*
 * Builds PNG headers by hand and runs one table of good and bad ones through PngPixelSize. A
 * Sprite is then made from the same bytes, and it must take the size read or fall back to 0 x 0.
 */
#include "platform/engine/sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// Gives 33 bytes: 16 up to the chunk type, 8 for the sides and 9 more. The shifts push the highest
// byte first, so 300 becomes 0, 0, 1, 44.
std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  // Bit depth, colour type, compression, filter, interlace, then a CRC (not checked).
  for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  return bytes;
}

TEST(SpriteTest, PixelSizeComesFromThePngHeader) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readable;
    Vector2Int size;
  };
  std::vector<uint8_t> cut = Png(4, 4);
  // 20 bytes end just after the width, so the height is missing.
  cut.resize(20);
  std::vector<uint8_t> notIhdr = Png(4, 4);
  notIhdr[12] = 'X';
  // These 24 bytes are enough to pass the length check, so it is the signature that rejects them.
  std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1,
                               1,    0,    0,    1,    0, 1,    0,   0,   0,   0,   0, 0};
  const Case cases[] = {
      {"wide", Png(300, 120), true, {300, 120}},
      {"one pixel", Png(1, 1), true, {1, 1}},
      {"largest side", Png(0x7fffffff, 2), true, {0x7fffffff, 2}},
      {"zero width", Png(0, 5), false, {}},
      {"side past int", Png(0x80000000u, 5), false, {}},
      {"cut short", cut, false, {}},
      {"first chunk not IHDR", notIhdr, false, {}},
      {"not a PNG", jpeg, false, {}},
      {"empty", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the empty case data() may be null, which PngPixelSize turns away before reading.
    auto size = PngPixelSize(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(size.has_value(), c.readable);
    if (c.readable) {
      EXPECT_EQ(*size, c.size);
    }
    Sprite sprite("Icons/x", c.bytes);
    EXPECT_EQ(sprite.texture()->width(), c.readable ? c.size.x : 0) << "an unreadable header is 0 x 0";
    EXPECT_EQ(sprite.rect().height, c.readable ? static_cast<float>(c.size.y) : 0.0f);
    EXPECT_EQ(sprite.texture()->name(), "x");
  }
}

}  // namespace
}  // namespace Engine
