/*
 * Checks the text conversions, the enumeration parser and the name and tag helpers, mostly through
 * tables of input and expected value. Fallbacks are chosen to differ from what a successful parse
 * would give, so a row shows whether the text was converted or refused. Tests whose result depends
 * on the culture set one for their own scope. One test also switches the C locale of the process,
 * which has to be restored before it ends.
 */
#include "core/string_extension.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "platform/text/culture_info.h"

namespace {

const Engine::CultureInfo& German() {
  const Engine::CultureInfo* culture = Engine::CultureInfo::Find("de-DE");
  // Throwing fails the calling test with a clear message instead of dereferencing a null culture.
  if (!culture) throw std::runtime_error("de-DE culture is not built in");
  return *culture;
}

// Exact comparison works because the expected values, such as 1.5 and 2.25, have exact binary
// forms. The text is printed so that a failure names its table row.
void ExpectVector2(const Engine::Vector2& v, float x, float y, const std::string& text) {
  EXPECT_EQ(v.x, x) << text;
  EXPECT_EQ(v.y, y) << text;
}

TEST(StringExtensionTest, Vector2Table) {
  const Engine::Vector2 fallback(9, 9);
  struct Case {
    const char* text;
    float x, y;
  };
  // The rows expecting 9, 9 are refusals: a wrong separator, one part too many, a part that is no
  // number, and an empty text.
  const Case cases[] = {
      {"  (1.5, -2)  ", 1.5f, -2},
      {"1,2", 1, 2},
      {"((3,4))", 3, 4},
      {"1;2", 9, 9},
      {"1,2,3", 9, 9},
      {"a,2", 9, 9},
      {"", 9, 9},
  };
  for (const Case& c : cases) ExpectVector2(StringExtension::ToVector2(c.text, fallback), c.x, c.y, c.text);
  ExpectVector2(StringExtension::ToVector2(std::nullopt, fallback), 9, 9, "absent");
}

TEST(StringExtensionTest, Vector3StripsRepeatedParentheses) {
  Engine::Vector3 v = StringExtension::ToVector3("((1,2,3))");
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);
  Engine::Vector3 kept(5, 6, 7);
  // Two components do not fill a Vector3, and the target must keep its old value.
  EXPECT_FALSE(StringExtension::ConvertTo(std::string("1,2"), kept));
  EXPECT_EQ(kept.x, 5);
}

TEST(StringExtensionTest, ColorTable) {
  const Engine::Color fallback(0.25f, 0.25f, 0.25f, 0.25f);
  struct Case {
    const char* text;
    bool converts;
    float r = 0, g = 0, b = 0, a = 0;
  };
  // "#FF8000" is read as the bytes 255, 128 and 0 with full alpha, and "0x00FF0080" takes its last
  // pair as alpha. "#12345" fails by its length and "#GG0000" by its digits.
  const Case cases[] = {
      {"RGBA(1, 0.5, 0, 1)", true, 1, 0.5f, 0, 1},
      {"RGBA(1,0,0)", false},
      {"rgba(1,0,0,1)", false},
      {"RGBA (1,0,0,1)", false},  // " (1" is no number
      {"#FF8000", true, 1, 128 / 255.0f, 0, 1},
      {"0x00FF0080", true, 0, 1, 0, 128 / 255.0f},
      {"#0x0F0", true, 0, 1, 0, 1},
      {"#12345", false},
      {"#GG0000", false},
  };
  for (const Case& c : cases) {
    Engine::Color got = StringExtension::ToColor(c.text, fallback);
    // Channels can be compared exactly because the table writes 128 / 255.0f, the same division
    // the conversion performs.
    Engine::Color want = c.converts ? Engine::Color(c.r, c.g, c.b, c.a) : fallback;
    EXPECT_EQ(got.r, want.r) << c.text;
    EXPECT_EQ(got.g, want.g) << c.text;
    EXPECT_EQ(got.b, want.b) << c.text;
    EXPECT_EQ(got.a, want.a) << c.text;
  }
  Engine::Color untouched(1, 2, 3, 4);
  EXPECT_FALSE(StringExtension::HexConvertTo(std::nullopt, untouched));
  EXPECT_EQ(untouched.g, 2);
}

TEST(StringExtensionTest, ScalarTableUnderInvariantCulture) {
  Engine::ScopedCulture invariant(Engine::CultureInfo::InvariantCulture());
  // An integer takes no decimal point, even with a zero fraction; the -1 is the fallback and shows
  // the refusal.
  EXPECT_EQ(StringExtension::ToInt("12.0", -1), -1);
  EXPECT_EQ(StringExtension::ToInt("  42  ", -1), 42);
  EXPECT_EQ(StringExtension::ToInt("-2147483648", -1), std::numeric_limits<int32_t>::min());
  // This is one above the largest 32-bit value, and the 64-bit case below is likewise one above
  // its limit; both must be refused and not wrap round.
  EXPECT_EQ(StringExtension::ToInt("2147483648", -1), -1);
  EXPECT_EQ(StringExtension::ToLong("9223372036854775808", -1), -1);
  EXPECT_EQ(StringExtension::ToLong("-9223372036854775808", -1), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(StringExtension::ToFloat("1.5"), 1.5f);
  EXPECT_EQ(StringExtension::ToFloat("1,5"), 15.0f);  // "," groups digits in the invariant culture
  EXPECT_EQ(StringExtension::ToFloat("x", 3), 3.0f);
  EXPECT_EQ(StringExtension::ToDouble(" -2.5e3 "), -2500.0);
  EXPECT_TRUE(std::isinf(StringExtension::ToDouble("Infinity")));
  EXPECT_TRUE(std::isnan(StringExtension::ToFloat("NaN")));
  EXPECT_EQ(StringExtension::ToInt(std::nullopt, 7), 7);
}

TEST(StringExtensionTest, BoolTable) {
  struct Case {
    std::optional<std::string> text;
    bool fallback;
    bool want;
  };
  // "TRUE" and "  false " are paired with the opposite fallback, so those rows pass only if the
  // text was really converted.
  const Case cases[] = {
      {"TRUE", false, true}, {"  false ", true, false},  {"1", false, false},
      {"yes", true, true},   {std::nullopt, true, true}, {"", true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringExtension::ToBool(c.text, c.fallback), c.want) << c.text.value_or("<none>");
}

// The same text "1,5" is the number 1.5 as a German scalar but two components, 1 and 5, as a
// vector.
TEST(StringExtensionTest, CommaDecimalCultureReadsScalarsButNotVectors) {
  Engine::ScopedCulture german(German());
  EXPECT_EQ(StringExtension::ToFloat("1,5"), 1.5f);
  EXPECT_EQ(StringExtension::ToDouble("1.234,5"), 1234.5);
  ExpectVector2(StringExtension::ToVector2("1,5"), 1, 5, "1,5");
  // Vector components keep the invariant form, so "." stays a decimal point.
  ExpectVector2(StringExtension::ToVector2("1.5,2.25"), 1.5f, 2.25f, "1.5,2.25");
  Engine::Color c = StringExtension::ToColor("RGBA(0.5,0.25,1,1)");
  EXPECT_EQ(c.r, 0.5f);
  EXPECT_EQ(c.g, 0.25f);
}

// The process locale must not leak into any conversion: only the engine's culture counts.
TEST(StringExtensionTest, CommaDecimalProcessLocaleChangesNothing) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = previous ? previous : "C";
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not generated";
  Engine::ScopedCulture invariant(Engine::CultureInfo::InvariantCulture());
  // The conversions run while the German locale is set and are checked only after it is put back,
  // so the checks and later tests run under the old one.
  float f = StringExtension::ToFloat("1.5");
  Engine::Vector2 v = StringExtension::ToVector2("1.5,2.5");
  double d = StringExtension::ToDouble("-0.25");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(f, 1.5f);
  ExpectVector2(v, 1.5f, 2.5f, "1.5,2.5");
  EXPECT_EQ(d, -0.25);
}

TEST(StringExtensionTest, DatesAndSpans) {
  Engine::ScopedCulture invariant(Engine::CultureInfo::InvariantCulture());
  Engine::DateTime d = StringExtension::ToDateTime("2024-05-01T08:30:00Z");
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Kind(), Engine::DateTimeKind::Utc);
  // A refused date gives the default DateTime, whose tick count is 0.
  EXPECT_EQ(StringExtension::ToDateTime("not a date").Ticks(), 0);
  EXPECT_EQ(StringExtension::ToDateTime(std::nullopt).Ticks(), 0);
  // The part before the point counts days, so this is 1 day, 2 hours, 3 minutes and 4 seconds; a
  // lone "3" below means three days.
  EXPECT_EQ(StringExtension::ToTimeSpan("1.02:03:04"), Engine::TimeSpan::FromParts(1, 2, 3, 4));
  EXPECT_EQ(StringExtension::ToTimeSpan("3"), Engine::TimeSpan::FromParts(3, 0, 0, 0));
  EXPECT_EQ(StringExtension::ToTimeSpan("-0:01"), -Engine::TimeSpan::FromParts(0, 0, 1, 0));
  // An hour of 25 is out of range and does not carry over into a day, so the default span comes
  // back.
  EXPECT_EQ(StringExtension::ToTimeSpan("25:00"), Engine::TimeSpan());
  {
    Engine::ScopedCulture german(German());
    // German order puts the day first, so "01.05." is 1 May and not 5 January.
    Engine::DateTime g = StringExtension::ToDateTime("01.05.2024 08:30:00");
    EXPECT_EQ(g.Month(), 5);
    EXPECT_EQ(g.Day(), 1);
  }
}

// Each value is a separate bit, so a combination of names can be told from any single member.
enum class Fruit { Apple = 1, Pear = 2, Plum = 4 };

TEST(StringExtensionTest, ConvertToEnum) {
  const EnumMembers<Fruit> members = {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}};
  Engine::LogCapture log;
  Fruit f = Fruit::Apple;
  EXPECT_TRUE(StringExtension::ConvertToEnum<Fruit>("pear", f, members));
  EXPECT_EQ(f, Fruit::Pear);
  EXPECT_TRUE(StringExtension::ConvertToEnum<Fruit>("Apple, Plum", f, members));
  // 1 | 4 = 5, a value that no single member has.
  EXPECT_EQ(static_cast<int>(f), 5);
  EXPECT_TRUE(StringExtension::ConvertToEnum<Fruit>("4", f, members));
  EXPECT_EQ(f, Fruit::Plum);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);

  // Reset to Apple so that the check after the four failures shows that none of them wrote to it.
  f = Fruit::Apple;
  EXPECT_FALSE(StringExtension::ConvertToEnum<Fruit>("pear", f, members, false));
  EXPECT_FALSE(StringExtension::ConvertToEnum<Fruit>("Cherry", f, members));
  EXPECT_FALSE(StringExtension::ConvertToEnum<Fruit>("   ", f, members));
  EXPECT_FALSE(StringExtension::ConvertToEnum<Fruit>(std::nullopt, f, members));
  EXPECT_EQ(f, Fruit::Apple);
  // One error for each failure: wrong letter case with case respected, an unknown name, blank text
  // and absent text.
  EXPECT_EQ(log.Count(Engine::LogType::Error), 4u);
  EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Cherry"));
}

// Repeated markers all go, and one in the middle of a name is cut out with the rest joined up.
TEST(StringExtensionTest, CloneSuffixAndTags) {
  EXPECT_EQ(StringExtension::RemoveSceneObjectCloneString("Truck(Clone)(Clone)"), "Truck");
  EXPECT_EQ(StringExtension::RemoveSceneObjectCloneString("Car(Clone)_2"), "Car_2");
  EXPECT_EQ(StringExtension::RemoveSceneObjectCloneString("Plain"), "Plain");
  EXPECT_EQ(StringExtension::AddTag("hi", "b"), "<b>hi</b>");
  EXPECT_EQ(StringExtension::AddTag("hi", "size", std::string("20")), "<size=20>hi</size>");
  EXPECT_EQ(StringExtension::AddTag("hi", "size", std::nullopt), "<size=>hi</size>");
  EXPECT_EQ(StringExtension::AddColorTag("hi", std::string("red")), "<color=red>hi</color>");
}

}  // namespace
