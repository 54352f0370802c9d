/*
 * Tests the conversions with valid text of one to four bytes per character, lone surrogates and
 * malformed UTF-8. Expected strings are spelled as bytes, so they don't depend on the functions
 * under test.
 */
#include "platform/text/utf.h"

#include <gtest/gtest.h>

namespace Engine::Text {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf, SurrogatePairsRoundTrip) {
  const std::string text = "a\xC3\xA9\xE6\x95\xB0\xF0\x9F\x9A\x9A";  // a, é, 数, U+1F69A
  const std::u16string units = Utf8ToUtf16(text);
  EXPECT_EQ(units, (std::u16string{u'a', 0x00E9, 0x6570, 0xD83D, 0xDE9A}));
  EXPECT_EQ(Utf16ToUtf8(units), text);
  // Three single units plus one surrogate pair make five.
  EXPECT_EQ(Utf16Length(text), 5u);
  EXPECT_EQ(Utf8ToUtf32(text), (std::u32string{U'a', 0xE9, 0x6570, 0x1F69A}));
  EXPECT_EQ(Utf32ToUtf8(Utf8ToUtf32(text)), text);
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), kFffd);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE9A, u'x'}), kFffd + "x");
  // The first high surrogate has no low one after it and is replaced alone; the second must still
  // pair up.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xD83D, 0xDE9A}), kFffd + "\xF0\x9F\x9A\x9A");
  EXPECT_EQ(Utf32ToUtf8(std::u32string{0xD800, 0x110000}), kFffd + kFffd);
}

// A broken sequence costs one U+FFFD for the part that could have begun a valid one. E6 95 is such
// a part and gives one, while in E0 80 AF the 80 is already out of range, so each byte gives its
// own.
TEST(Utf, InvalidUtf8IsReplacedPerMaximalSubpart) {
  struct Case {
    std::string bytes;
    std::string sanitized;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xFF", kFffd},
      {"a\x80z", "a" + kFffd + "z"},
      {"\xC0\xAF", kFffd + kFffd},                          // overlong "/"
      {"\xE0\x80\xAF", kFffd + kFffd + kFffd},              // overlong three-byte form
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // encoded surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
      {"\xE6\x95", kFffd},                                  // truncated at the end
      {"\xE6\x95z", kFffd + "z"},                           // truncated before another character
      {"\xEF\xBF\xBD", kFffd},                              // a real U+FFFD stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SanitizeUtf8(c.bytes), c.sanitized);
    // Text is valid exactly when sanitizing leaves it unchanged.
    EXPECT_EQ(IsValidUtf8(c.bytes), c.bytes == c.sanitized);
    // The route through UTF-16 must repair the bytes in the same way as SanitizeUtf8.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.bytes)), c.sanitized);
  }
}

}  // namespace
}  // namespace Engine::Text
