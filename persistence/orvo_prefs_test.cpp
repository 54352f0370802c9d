/*
 * Checks the typed store against Engine::PlayerPrefs, on which it is built. Some tests compare the
 * raw entries with fixed texts, which pins the stored format; others write and read through
 * OrvoPrefs to check round trips, defaults and errors. Malformed encrypted entries are made by
 * writing raw text under OrvoPrefs::EncryptedKey. The tests that change the locale or the time
 * zone set them back at their end, because both are shared by the process.
 */
#include "persistence/orvo_prefs.h"

#include <clocale>
#include <functional>

#include "persistence/persistence_fixture.h"
#include "platform/engine/errors.h"
#include "platform/engine/player_prefs.h"

namespace Orvo {
namespace {

using Engine::PlayerPrefs;

class OrvoPrefsTest : public Testing::PersistenceTest {
 protected:
  static std::vector<PlayerPrefs::Entry> Entries() { return PlayerPrefs::Entries(); }

  // Holds the values 0 to 2, which leaves 7 free as a value without a member.
  const OrvoPrefs::EnumType colours_{"Colours", {{"Red", 0}, {"Green", 1}, {"Blue", 2}}};
};

// Fixes the plain texts character by character, since other readers of the store depend on them.
// Float, int and bool are absent because their plain entries are not strings.
TEST_F(OrvoPrefsTest, PlainFormsAreTheStoredTexts) {
  struct Case {
    std::function<void()> set;
    std::string expected;
  } cases[] = {
      {[] { OrvoPrefs::SetDouble("k", 1.5); }, "1.5"},
      {[] { OrvoPrefs::SetDouble("k", 0.1); }, "0.1"},
      {[] { OrvoPrefs::SetDouble("k", 1.0 / 3); }, "0.333333333333333"},
      {[] { OrvoPrefs::SetLong("k", -9000000000LL); }, "-9000000000"},
      {[] {
         OrvoPrefs::SetColor("k", {0.1f, 0.2f, 0.5f, 1});
       },
       "0.1,0.2,0.5,1"},
      {[] {
         OrvoPrefs::SetVector2("k", {1.5f, -2});
       },
       "1.5,-2"},
      {[] {
         OrvoPrefs::SetVector3("k", {1, 2.25f, 1234567});
       },
       "1,2.25,1234567"},
      {[] {
         OrvoPrefs::SetRect("k", {1, 2, 3, 4});
       },
       "1,2,3,4"},
      {[] {
         Engine::Bounds bounds;
         // The fields are set directly, so the expected text shows the conversion: extents of 0.5
         // become a size of 1.
         bounds.center = {1, 2, 3};
         bounds.extents = {0.5f, 0.5f, 0.5f};
         OrvoPrefs::SetBounds("k", bounds);
       },
       "1,2,3;1,1,1"},
      {[this] { OrvoPrefs::SetEnum("k", colours_, 2); }, "Blue"},
      {[] {
         OrvoPrefs::SetDateTime("k", Engine::DateTime(2024, 5, 1, 8, 30, 0, 0, Engine::DateTimeKind::Utc));
       },
       "2024-05-01T08:30:00.0000000Z"},
      {[] { OrvoPrefs::SetTimeSpan("k", Engine::TimeSpan(Engine::TimeSpan::TicksPerDay + 5)); },
       "1.00:00:00.0000005"},
  };
  for (const Case& c : cases) {
    // Every case writes the key "k", so the store is emptied first; otherwise a setter that wrote
    // nothing could pass on the entry of the case before it.
    PlayerPrefs::DeleteAll();
    c.set();
    std::vector<PlayerPrefs::Entry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u) << c.expected;
    EXPECT_EQ(entries[0].key, "k");
    EXPECT_EQ(entries[0].kind, PlayerPrefs::Kind::String) << c.expected;
    EXPECT_EQ(entries[0].stringValue, c.expected);
  }
}

TEST_F(OrvoPrefsTest, BoolIsAnIntEntryAndOnlyOneReadsTrue) {
  OrvoPrefs::SetBool("b", true);
  EXPECT_EQ(OrvoPrefs::GetInt("b"), 1);
  OrvoPrefs::SetBool("b", false);
  // The default of 7 tells a stored 0 apart from a missing entry.
  EXPECT_EQ(OrvoPrefs::GetInt("b", 7), 0);
  OrvoPrefs::SetInt("b", 2);
  // The default is true, so the false can only come from the stored 2.
  EXPECT_FALSE(OrvoPrefs::GetBool("b", true));
  EXPECT_TRUE(OrvoPrefs::GetBool("missing", true));
  OrvoPrefs::SetString("text", "1");
  EXPECT_TRUE(OrvoPrefs::GetBool("text", true));  // another kind reads as the default
}

TEST_F(OrvoPrefsTest, EncryptedEntriesAreIsolatedFromPlainOnes) {
  OrvoPrefs::SetInt("k", 5, true);
  EXPECT_FALSE(OrvoPrefs::HasKey("k"));
  EXPECT_TRUE(OrvoPrefs::HasKey("k", true));
  // The plain read finds nothing under "k" and gives its default, although an encrypted 5 exists
  // for the same key.
  EXPECT_EQ(OrvoPrefs::GetInt("k", 0), 0);
  EXPECT_EQ(OrvoPrefs::GetInt("k", 0, true), 5);
  // Reference texts of the default cipher under the test password.
  std::vector<PlayerPrefs::Entry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  // Fixed literals catch a change of cipher, padding or prefix that a round trip would miss,
  // because writer and reader would change together. Such a change would make entries already
  // stored unreachable.
  EXPECT_EQ(entries[0].key, "KEY-9rVZu6yBdX4Aq0+zI5xdpA==");
  EXPECT_EQ(entries[0].kind, PlayerPrefs::Kind::String);
  EXPECT_EQ(entries[0].stringValue, ":int:UMREloxMmyQmZnnS9NtvKg==");

  // Both forms of "k" now exist side by side; the checks below show that writing one and deleting
  // the other do not affect each other.
  OrvoPrefs::SetInt("k", 6);
  EXPECT_EQ(OrvoPrefs::GetInt("k", 0, true), 5);
  OrvoPrefs::DeleteKey("k", true);
  EXPECT_FALSE(OrvoPrefs::HasKey("k", true));
  EXPECT_EQ(OrvoPrefs::GetInt("k"), 6);
  // Leaves one encrypted and one plain entry in the store, so DeleteAll is tested on both kinds.
  OrvoPrefs::SetString("s", "x", true);
  OrvoPrefs::DeleteAll();
  EXPECT_TRUE(Entries().empty());
}

// Padding always adds at least one byte, so a key that fills a block exactly needs another. With
// 15 bytes the cipher text is 16 bytes, or 24 Base64 characters; with 16 it is 32 bytes, or 44
// characters; with 32 it is 48 bytes, or 64 characters.
TEST_F(OrvoPrefsTest, EncryptedKeyLengthFollowsWholeCipherBlocks) {
  struct Case {
    size_t keyBytes;
    size_t base64Chars;
  } cases[] = {{0, 24}, {1, 24}, {15, 24}, {16, 44}, {31, 44}, {32, 64}};
  for (const Case& c : cases) {
    std::string stored = OrvoPrefs::EncryptedKey(std::string(c.keyBytes, 'a'));
    EXPECT_EQ(stored.substr(0, 4), "KEY-");
    EXPECT_EQ(stored.size() - 4, c.base64Chars) << c.keyBytes;
  }
  // Equal keys must give equal stored keys, or an entry could not be found again. With the
  // password unchanged, the repeated call is answered from the key cache.
  EXPECT_EQ(OrvoPrefs::EncryptedKey("same"), OrvoPrefs::EncryptedKey("same"));
}

TEST_F(OrvoPrefsTest, EmptyEncryptedTextIsOneBlockAndReadsBack) {
  OrvoPrefs::SetString("e", "", true);
  // Reads the raw entry through its enciphered key, past the tag check and the deciphering.
  std::string stored = PlayerPrefs::GetString(OrvoPrefs::EncryptedKey("e"));
  EXPECT_EQ(stored, ":string:718pSFSvnxSdOPErR5Ckug==");
  // The entry is not empty, so its deciphered empty text is the value, not the default.
  EXPECT_EQ(OrvoPrefs::GetString("e", "default", true), "");
}

TEST_F(OrvoPrefsTest, EveryTypeRoundTripsPlainAndEncryptedUnderEitherLocale) {
  Engine::Bounds bounds({1, -2, 3.5f}, {4, 5, 6});
  Engine::DateTime local(2024, 5, 1, 8, 30, 15, 250, Engine::DateTimeKind::Local);
  Engine::DateTime unspecified(1999, 12, 31, 23, 59, 59, 999);
  // Runs the same writes and reads for either form. The defaults differ from the written values,
  // so a getter that fell back to its default would be noticed.
  auto check = [&](bool encrypt) {
    SCOPED_TRACE(encrypt ? "encrypted" : "plain");
    OrvoPrefs::SetFloat("f", 0.1f, encrypt);
    EXPECT_EQ(OrvoPrefs::GetFloat("f", 9, encrypt), 0.1f);
    OrvoPrefs::SetDouble("d", 1.0 / 3, encrypt);
    // A tolerance is needed because the plain text keeps 15 digits: 0.333333333333333 is about
    // 3.3e-16 away from 1.0 / 3, within the 1e-15 allowed.
    EXPECT_NEAR(OrvoPrefs::GetDouble("d", 9, encrypt), 1.0 / 3, 1e-15);
    OrvoPrefs::SetDouble("d2", -2.5e-300, encrypt);
    EXPECT_DOUBLE_EQ(OrvoPrefs::GetDouble("d2", 9, encrypt), -2.5e-300);
    // The extreme values show that neither the decimal text nor the enciphered bytes lose the sign
    // or the top bits.
    OrvoPrefs::SetInt("i", INT32_MIN, encrypt);
    EXPECT_EQ(OrvoPrefs::GetInt("i", 9, encrypt), INT32_MIN);
    OrvoPrefs::SetLong("l", INT64_MAX, encrypt);
    EXPECT_EQ(OrvoPrefs::GetLong("l", 9, encrypt), INT64_MAX);
    OrvoPrefs::SetString("s", "数据问题, \"quoted\" <xml>", encrypt);
    EXPECT_EQ(OrvoPrefs::GetString("s", "", encrypt), "数据问题, \"quoted\" <xml>");
    OrvoPrefs::SetBool("b", true, encrypt);
    EXPECT_TRUE(OrvoPrefs::GetBool("b", false, encrypt));
    OrvoPrefs::SetColor("c", {0.25f, 0.5f, 0.75f, 1}, encrypt);
    EXPECT_EQ(OrvoPrefs::GetColor("c", encrypt), Engine::Color(0.25f, 0.5f, 0.75f, 1));
    OrvoPrefs::SetVector2("v2", {-1.5f, 1e-7f}, encrypt);
    EXPECT_EQ(OrvoPrefs::GetVector2("v2", encrypt).x, -1.5f);
    EXPECT_FLOAT_EQ(OrvoPrefs::GetVector2("v2", encrypt).y, 1e-7f);
    OrvoPrefs::SetVector3("v3", {1, 2, 3}, encrypt);
    Engine::Vector3 v3 = OrvoPrefs::GetVector3("v3", encrypt);
    EXPECT_TRUE(v3.x == 1 && v3.y == 2 && v3.z == 3);
    OrvoPrefs::SetRect("r", {1, 2, 3, 4}, encrypt);
    Engine::Rect r = OrvoPrefs::GetRect("r", encrypt);
    EXPECT_TRUE(r.x == 1 && r.y == 2 && r.width == 3 && r.height == 4);
    OrvoPrefs::SetBounds("bo", bounds, encrypt);
    Engine::Bounds bo = OrvoPrefs::GetBounds("bo", encrypt);
    // The constructor takes a size, so the 6 given for z reads back as an extent of 3.
    EXPECT_TRUE(bo.center.x == 1 && bo.center.y == -2 && bo.center.z == 3.5f && bo.extents.z == 3);
    OrvoPrefs::SetEnum("en", colours_, 1, encrypt);
    EXPECT_EQ(OrvoPrefs::GetEnum("en", colours_, 0, encrypt), 1);
    OrvoPrefs::SetDateTime("dt", local, encrypt);
    Engine::DateTime localBack = OrvoPrefs::GetDateTime("dt", {}, encrypt);
    EXPECT_EQ(localBack, local);
    // The kind is checked apart from the value, so that a date which returned as Utc or
    // Unspecified would fail here.
    EXPECT_EQ(localBack.Kind(), Engine::DateTimeKind::Local);
    OrvoPrefs::SetDateTime("dt2", unspecified, encrypt);
    EXPECT_EQ(OrvoPrefs::GetDateTime("dt2", {}, encrypt).Kind(), Engine::DateTimeKind::Unspecified);
    EXPECT_EQ(OrvoPrefs::GetDateTime("dt2", {}, encrypt), unspecified);
  };
  // A fixed offset of two hours keeps the Local date independent of the time zone of the machine
  // running the test.
  Engine::DateTime::SetTimeZone([](int64_t) { return Engine::TimeSpan::FromHours(2); });
  check(false);
  check(true);
  // German number formatting uses a decimal comma, which would clash with the comma between the
  // parts of a composite. The second pass shows that the stored texts ignore the locale.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale must be generated";
  // Emptied so that the second pass cannot read a value written under the first locale.
  PlayerPrefs::DeleteAll();
  check(false);
  check(true);
  std::setlocale(LC_ALL, "C");
  Engine::DateTime::SetTimeZone({});
}

// The cases cover tags of different length, tags of equal length, and a correct tag followed by
// text that is not Base64. The date case works because dates are stored under the string tag,
// which GetBool refuses.
TEST_F(OrvoPrefsTest, ReadingAnEncryptedEntryAsAnotherTypeRaises) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<void()> get;
  } cases[] = {
      {"float as int (shorter tag)", [] { OrvoPrefs::SetFloat("k", 1.5f, true); },
       [] { OrvoPrefs::GetInt("k", 0, true); }},
      {"float as Color (same tag length)", [] { OrvoPrefs::SetFloat("k", 1.5f, true); },
       [] { OrvoPrefs::GetColor("k", true); }},
      {"Vector2 as Vector3 (same tag length)",
       [] {
         OrvoPrefs::SetVector2("k", {1, 2}, true);
       },
       [] { OrvoPrefs::GetVector3("k", true); }},
      {"double as string", [] { OrvoPrefs::SetDouble("k", 1, true); },
       [] { OrvoPrefs::GetString("k", "", true); }},
      {"int as long", [] { OrvoPrefs::SetInt("k", 1, true); }, [] { OrvoPrefs::GetLong("k", 0, true); }},
      {"string date as bool", [] { OrvoPrefs::SetDateTime("k", {}, true); },
       [] { OrvoPrefs::GetBool("k", false, true); }},
      {"value not Base64", [] { PlayerPrefs::SetString(OrvoPrefs::EncryptedKey("k"), ":int:!!!!"); },
       [] { OrvoPrefs::GetInt("k", 0, true); }},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    c.set();
    std::vector<PlayerPrefs::Entry> before = Entries();
    EXPECT_THROW(c.get(), Engine::FormatError) << c.what;
    // The entries are compared around the failed read to show that a getter neither removes nor
    // rewrites what it cannot read.
    std::vector<PlayerPrefs::Entry> after = Entries();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].stringValue, before[0].stringValue) << "nothing is written on failure";
  }
  // Bad cipher text, and too few deciphered bytes for the type.
  PlayerPrefs::SetString(OrvoPrefs::EncryptedKey("c"), ":int:AAAA");
  EXPECT_THROW(OrvoPrefs::GetInt("c", 0, true), Engine::CipherError);
  // Deciphers without trouble, but an int supplies four bytes where a long needs eight.
  PlayerPrefs::SetString(OrvoPrefs::EncryptedKey("short"), ":long:" + OrvoCrypto::EncryptInt(1));
  EXPECT_THROW(OrvoPrefs::GetLong("short", 0, true), Engine::ArgumentError);
}

TEST_F(OrvoPrefsTest, CompositeWithWrongPartCountGivesZeroNotTheDefault) {
  Engine::Color fallback(1, 1, 1, 1);
  // Three parts where a colour has four. The fallback is all ones, so the zero colour cannot be
  // mistaken for it.
  PlayerPrefs::SetString("c", "0.5,0.5,0.5");
  EXPECT_EQ(OrvoPrefs::GetColor("c", fallback), Engine::Color(0, 0, 0, 0));
  EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "Invalid color string: 0.5,0.5,0.5"));
  // Plain: missing or empty text gives the default; encrypted empty text goes on to the parse.
  EXPECT_EQ(OrvoPrefs::GetColor("missing", fallback), fallback);
  PlayerPrefs::SetString("empty", "");
  EXPECT_EQ(OrvoPrefs::GetColor("empty", fallback), fallback);
  // The entry is built by hand from the colour tag and an enciphered empty string. It is not empty
  // as stored, so the getter deciphers it and hands the empty text to the parser.
  PlayerPrefs::SetString(OrvoPrefs::EncryptedKey("enc"), ":Color:" + OrvoCrypto::EncryptString(""));
  // Drops the warning from the first read, so the exact comparison below sees only the one caused
  // by the encrypted entry.
  log_.Clear();
  EXPECT_EQ(OrvoPrefs::GetColor("enc", fallback, true), Engine::Color(0, 0, 0, 0));
  EXPECT_EQ(log_.Texts(Engine::LogType::Warning), std::vector<std::string>{"Invalid color string: "});
  // Three groups between semicolons where bounds have two.
  PlayerPrefs::SetString("bounds", "1,2,3;4,5,6;7");
  EXPECT_EQ(OrvoPrefs::GetBounds("bounds", Engine::Bounds({1, 1, 1}, {1, 1, 1})), Engine::Bounds());
  // A part that is not a number raises, and the entry stays.
  PlayerPrefs::SetString("v", "1,x");
  EXPECT_THROW(OrvoPrefs::GetVector2("v"), Engine::FormatError);
  EXPECT_EQ(PlayerPrefs::GetString("v"), "1,x");
}

TEST_F(OrvoPrefsTest, PlainNumbersThatDoNotParseGiveTheDefault) {
  PlayerPrefs::SetString("d", "abc");
  EXPECT_EQ(OrvoPrefs::GetDouble("d", 4.5), 4.5);
  PlayerPrefs::SetString("d", "1.5");
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale must be generated";
  // Read under the German locale: the point must still be the decimal separator.
  EXPECT_EQ(OrvoPrefs::GetDouble("d", 4.5), 1.5);
  std::setlocale(LC_ALL, "C");
  PlayerPrefs::SetString("l", "12x");
  EXPECT_EQ(OrvoPrefs::GetLong("l", 3), 3);
  // Twenty digits exceed the int64 maximum of 9223372036854775807, which has nineteen.
  PlayerPrefs::SetString("l", "99999999999999999999");
  EXPECT_EQ(OrvoPrefs::GetLong("l", 3), 3);
  PlayerPrefs::SetInt("l", 5);  // an int entry is no text
  EXPECT_EQ(OrvoPrefs::GetLong("l", 3), 3);
}

TEST_F(OrvoPrefsTest, EnumsParseByExactNameOrNumber) {
  OrvoPrefs::SetString("e", "Green");
  EXPECT_EQ(OrvoPrefs::GetEnum("e", colours_, 0), 1);
  EXPECT_EQ(OrvoPrefs::GetEnum("missing", colours_, 2), 2);
  OrvoPrefs::SetEnum("e", colours_, 7);  // no member: the number
  EXPECT_EQ(OrvoPrefs::GetString("e"), "7");
  EXPECT_EQ(OrvoPrefs::GetEnum("e", colours_, 0), 7);
  // Wrong case, an unknown name and a trailing space: names are neither folded nor trimmed before
  // the comparison, and none of these is a number.
  for (const char* bad : {"green", "Purple", "Green "}) {
    OrvoPrefs::SetString("e", bad);
    EXPECT_THROW(OrvoPrefs::GetEnum("e", colours_, 0), Engine::FormatError) << bad;
  }
}

TEST_F(OrvoPrefsTest, DatesAndSpansFollowTheirFlags) {
  Engine::DateTime date(2024, 5, 1, 8, 30, 0, 0, Engine::DateTimeKind::Utc);
  Engine::DateTime fallback(2000, 1, 1);
  OrvoPrefs::SetDateTime("d", date, true);
  EXPECT_EQ(OrvoPrefs::GetDateTime("d", fallback, true), date);
  // The date exists only under the enciphered key, so the plain read gives the fallback.
  EXPECT_EQ(OrvoPrefs::GetDateTime("d", fallback, false), fallback);
  EXPECT_EQ(OrvoPrefs::GetDateTime("missing"), Engine::DateTime());

  Engine::TimeSpan span = Engine::TimeSpan::FromParts(1, 2, 3, 4, 500);
  Engine::TimeSpan other = Engine::TimeSpan::FromSeconds(9);
  OrvoPrefs::SetTimeSpan("s", span);
  // SetTimeSpan wrote a plain entry, so the encrypted read misses it and the plain read below
  // finds it.
  EXPECT_EQ(OrvoPrefs::GetTimeSpan("s", other, true), other);
  EXPECT_EQ(OrvoPrefs::GetTimeSpan("s", other, false), span);
  // Storing the text through SetString is the way to get an encrypted span that GetTimeSpan can
  // read.
  OrvoPrefs::SetString("s2", "-00:01:00", true);
  EXPECT_EQ(OrvoPrefs::GetTimeSpan("s2", other, true), Engine::TimeSpan::FromMinutes(-1));

  OrvoPrefs::SetString("bad", "not a date");
  EXPECT_THROW(OrvoPrefs::GetDateTime("bad"), Engine::FormatError);
  EXPECT_THROW(OrvoPrefs::GetTimeSpan("bad"), Engine::FormatError);
}

TEST_F(OrvoPrefsTest, SaveWritesTheStoreFile) {
  OrvoPrefs::SetString("k", "v", true);
  OrvoPrefs::Save();
  EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath()));
  // Reloading between the save and the read means the value checked has passed through the file,
  // still enciphered under the same stored key.
  PlayerPrefs::Reload();
  EXPECT_EQ(OrvoPrefs::GetString("k", "", true), "v");
}

}  // namespace
}  // namespace Orvo
