#include "platform/tween/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::RichText {
namespace {

TEST(RichTextTest, CountsCodePointsAndSkipsKnownTags) {
  EXPECT_EQ(VisibleLength(""), 0u);
  EXPECT_EQ(VisibleLength("abc"), 3u);
  EXPECT_EQ(VisibleLength("红字"), 2u);
  EXPECT_EQ(VisibleLength("<color=#f00>红</color>字"), 2u);
  EXPECT_EQ(VisibleLength("<b>a</b><i>b</i><size=20>c</size>"), 3u);
  // Not one of the tags: the characters show.
  EXPECT_EQ(VisibleLength("<u>a</u>"), 8u);
  EXPECT_EQ(VisibleLength("a < b"), 5u);
  EXPECT_EQ(VisibleLength("<color>x"), 8u);
  // A '<' inside starts no tag there; what follows it may.
  EXPECT_EQ(VisibleLength("<color=<b>x</b>>"), 9u);
  EXPECT_EQ(VisibleLength(std::string(100000, '<') + "<b>x</b>"), 100001u);
  // A stray byte counts once and never swallows what follows.
  EXPECT_EQ(VisibleLength(std::string("a\xE7"
                                      "b")),
            3u);
}

TEST(RichTextTest, PrefixesNeverCutATagOrASequence) {
  const std::string text = "<color=#f00>红</color>字";
  struct Case {
    size_t count;
    std::string expected;
  };
  const Case cases[] = {
      {0, "<color=#f00>"},
      {1, "<color=#f00>红</color>"},
      {2, text},
      {9, text},
  };
  for (const Case& c : cases) EXPECT_EQ(VisiblePrefix(text, c.count), c.expected) << c.count;
  EXPECT_EQ(VisiblePrefix("你好世界", 3), "你好世");
  EXPECT_EQ(VisiblePrefix("ab<b>cd</b>", 2), "ab<b>");
}

}  // namespace
}  // namespace Engine::RichText
