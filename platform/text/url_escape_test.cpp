#include "platform/text/url_escape.h"

#include <gtest/gtest.h>

namespace Engine::Text {
namespace {

TEST(UrlEscape, EscapeAndUnescapeRoundTrip) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"abc-_.*09", "abc-_.*09"}, {"a b", "a+b"},     {"k=v&x", "k%3Dv%26x"},
      {"数", "%E6%95%B0"},        {"100%", "100%25"}, {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlEscape(c.text), c.escaped);
    EXPECT_EQ(UrlUnescape(c.escaped), c.text);
  }
}

TEST(UrlEscape, UnescapeIsLenientWithBrokenEscapes) {
  EXPECT_EQ(UrlUnescape("%e6%95%b0+x"), "数 x");  // lower-case digits too
  EXPECT_EQ(UrlUnescape("50%"), "50%");
  EXPECT_EQ(UrlUnescape("%zz%4"), "%zz%4");
  EXPECT_EQ(UrlUnescape("%FF"), "\xEF\xBF\xBD");  // not UTF-8
  EXPECT_EQ(UrlUnescape("%2B"), "+");
}

}  // namespace
}  // namespace Engine::Text
