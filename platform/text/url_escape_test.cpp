/*
 * Checks both escapers against tables of expected text, and UrlUnescape as the inverse of
 * UrlEscape and on broken input.
 */
#include "platform/text/url_escape.h"

#include <gtest/gtest.h>

namespace Engine::Text {
namespace {

// Each row is checked in both directions, so "%" itself has to be escaped as "%25" to survive the
// trip.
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
  // Neither "%" has two hexadecimal digits after it, so both stay as literal text.
  EXPECT_EQ(UrlUnescape("%zz%4"), "%zz%4");
  EXPECT_EQ(UrlUnescape("%FF"), "\xEF\xBF\xBD");  // not UTF-8
  // An escaped plus stays a plus; a bare one would have become a space.
  EXPECT_EQ(UrlUnescape("%2B"), "+");
}

TEST(UriEscape, KeepsOnlyTheUnreservedSet) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"azAZ09-._~", "azAZ09-._~"}, {"a b&c", "a%20b%26c"}, {"k=v", "k%3Dv"},
      {"*+/?#", "%2A%2B%2F%3F%23"}, {"数", "%E6%95%B0"},    {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UriEscape(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace Engine::Text
