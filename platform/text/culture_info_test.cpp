/*
 * Checks that the current culture starts as invariant, follows a scope and returns when it ends,
 * and that lookups hit or miss as expected.
 */
#include "platform/text/culture_info.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(CultureInfo, CurrentCultureDefaultsToInvariantAndCanBeScoped) {
  EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "");
  {
    // The lower-case name also covers the case-insensitive match.
    ScopedCulture german(*CultureInfo::Find("de-de"));
    EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "de-DE");
    EXPECT_EQ(CultureInfo::CurrentCulture().NumberFormat().decimalSeparator, ",");
    EXPECT_EQ(CultureInfo::CurrentCulture().NumberFormat().groupSeparator, ".");
  }
  EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "");
}

TEST(CultureInfo, LookupByNameAndLanguage) {
  EXPECT_EQ(CultureInfo::Find(""), &CultureInfo::InvariantCulture());
  EXPECT_EQ(CultureInfo::Find("xx-YY"), nullptr);
  EXPECT_EQ(CultureInfo::ForLanguage("German").Name(), "de-DE");
  EXPECT_EQ(CultureInfo::ForLanguage("ChineseSimplified").Name(), "zh-CN");
  // An unknown language gives the invariant culture, whereas an unknown culture name gives null.
  EXPECT_EQ(CultureInfo::ForLanguage("Klingon").Name(), "");
}

}  // namespace
}  // namespace Engine
