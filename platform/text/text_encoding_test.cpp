/*
 * Checks the encoding conversions with short byte strings: a GBK round trip, bad input in both
 * error modes, unknown encoding names and the choice made by a byte-order mark. The expected
 * results depend on the C library's iconv providing GBK.
 */
#include "platform/text/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/engine/errors.h"

namespace Engine::Text {
namespace {

// "数据问题" in GBK.
const std::string kGbk = "\xCA\xFD\xBE\xDD\xCE\xCA\xCC\xE2";
// The same four characters take twelve bytes here and eight in GBK.
const std::string kUtf8 = "数据问题";

TEST(TextEncoding, GbkRoundTripOfChineseText) {
  EXPECT_EQ(Utf8ToGbk(kUtf8), kGbk);
  EXPECT_EQ(GbkToUtf8(kGbk), kUtf8);
  EXPECT_EQ(GbkToUtf8("id," + kGbk + "\r\n"), "id," + kUtf8 + "\r\n");
  EXPECT_TRUE(IsEncodingSupported("GBK"));
}

TEST(TextEncoding, BadBytesAreReplacedOrReported) {
  // 0xFF cannot start a GBK character; 0xCA at the end is cut off.
  EXPECT_EQ(GbkToUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
  // Three bytes hold one whole character and the lead byte of the next, which gives a single
  // U+FFFD.
  EXPECT_EQ(GbkToUtf8(kGbk.substr(0, 3)), "数\xEF\xBF\xBD");
  EXPECT_THROW(GbkToUtf8("a\xFF", EncodingErrors::Throw), FormatError);
  // A character outside GBK becomes "?" or an error.
  EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x9A\x9Ay"), "x?y");
  EXPECT_THROW(Utf8ToGbk("\xF0\x9F\x9A\x9A", EncodingErrors::Throw), FormatError);
}

TEST(TextEncoding, UnknownEncodingIsAnArgumentError) {
  EXPECT_FALSE(IsEncodingSupported("NO-SUCH-ENCODING"));
  // UTF-8 itself is known; the slash is what gets this name refused.
  EXPECT_FALSE(IsEncodingSupported("UTF-8//IGNORE"));
  EXPECT_THROW(DecodeToUtf8("abc", "NO-SUCH-ENCODING"), ArgumentError);
  EXPECT_THROW(EncodeFromUtf8("abc", ""), ArgumentError);
}

TEST(TextEncoding, ByteOrderMarkDecidesTheEncoding) {
  struct Case {
    std::string bytes;
    const char* expected;
  };
  // Strings with zero bytes are built with a length. Literals are split where the next letter
  // would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"\xEF\xBB\xBF"
       "a,b",
       "a,b"},
      {std::string("\xFF\xFE"
                   "a\0\xE9\0",
                   6),
       "a\xC3\xA9"},
      {std::string("\xFE\xFF\0a\0\xE9", 6), "a\xC3\xA9"},
      {std::string("\xFF\xFE\0\0"
                   "a\0\0\0",
                   8),
       "a"},
      {kGbk, "数据问题"},  // no mark: the given encoding
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeWithByteOrderMark(c.bytes, "GBK"), c.expected);
  EXPECT_EQ(DecodeWithByteOrderMark("ok\xFF", "UTF-8"), "ok\xEF\xBF\xBD");
  // Four bytes for two characters: plain UTF-16 means little-endian with no mark written.
  EXPECT_EQ(EncodeFromUtf8("a\xC3\xA9", "UTF-16"), std::string("a\0\xE9\0", 4));
}

}  // namespace
}  // namespace Engine::Text
