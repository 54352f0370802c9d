/*
 * Drives the preference store through its public calls and compares what comes back, both from
 * memory and from the XML text on disk. The store is static and shared by the whole process, so
 * the fixture points the application's data path at a folder of its own and reloads around each
 * test. Round-trip tests set values, save, reload and read again; without the reload they would
 * see memory and prove nothing about the file. Others plant a file by hand and reload, or block
 * the write and check what file and memory still hold.
 */
#include "platform/engine/player_prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Plants a file as if something other than the store had written it. The folders are made first
// because an ofstream does not create them, and binary mode keeps the bytes exactly as given.
void WriteAll(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Gives each test a folder named after the process id and the test, so tests running at the same
// time in separate processes do not share a file.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("roadnest_prefs_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers must go before UseDataFolder, whose reload would otherwise read an old file into
    // the store.
    fs::remove_all(root_);
    UseDataFolder(root_ / "data");
  }
  // The facts are reset and the store reloaded before the folder is deleted, so no entry or path
  // of this test reaches the next one.
  void TearDown() override {
    Application::Reset();
    PlayerPrefs::Reload();
    fs::remove_all(root_);
  }
  // Switches the store to another folder and drops unsaved entries. The facts start from their
  // defaults, so only the data path differs between tests and the identifier stays the default
  // one.
  void UseDataFolder(const fs::path& folder) {
    ApplicationFacts facts;
    facts.persistentDataPath = folder.string();
    Application::SetFacts(facts);
    PlayerPrefs::Reload();
  }
  fs::path root_;
};

TEST_F(PlayerPrefsTest, FileIsNamedAfterTheIdentifier) {
  EXPECT_EQ(PlayerPrefs::SharedPreferencesName(), "com.mellowfen.roadnest.v2.playerprefs");
  EXPECT_EQ(PlayerPrefs::FilePath(), root_ / "data" / "com.mellowfen.roadnest.v2.playerprefs.xml");
}

TEST_F(PlayerPrefsTest, EntriesSurviveARestartOnlyWhenSaved) {
  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::SetFloat("speed", 1.5f);
  PlayerPrefs::SetString("name", "Roadside & <Co>");
  ASSERT_TRUE(PlayerPrefs::Save());
  // Set after the save, so it exists in memory only and the reload must lose it.
  PlayerPrefs::SetInt("unsaved", 1);

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Roadside & <Co>");
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

  // The text itself is checked as well, since a reload alone would also pass with a format that
  // other shared-preferences readers do not understand.
  const std::string xml = Engine::TestWorld::ReadAll(PlayerPrefs::FilePath());
  EXPECT_NE(xml.find("<map>"), std::string::npos);
  EXPECT_NE(xml.find(R"(<int name="coins" value="5" />)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<float name="speed" value="1.5" />)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<string name="name">Roadside &amp; &lt;Co&gt;</string>)"), std::string::npos) << xml;
  // The temporary file has been renamed onto the real one, so none is left behind.
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath().string() + ".tmp"));
}

TEST_F(PlayerPrefsTest, ReadsAnAndroidWrittenFile) {
  WriteAll(PlayerPrefs::FilePath(),
           "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
           "    <int name=\"a\" value=\"-7\" />\n"
           "    <float name=\"b\" value=\"0.1\" />\n"
           "    <string name=\"c\">x%2By</string>\n"
           "    <string name=\"d\" />\n"
           "</map>\n");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), -7);
  EXPECT_EQ(PlayerPrefs::GetFloat("b"), 0.1f);
  // Percent sequences are plain text to the store: "%2B" must not turn into "+".
  EXPECT_EQ(PlayerPrefs::GetString("c"), "x%2By");
  // A self-closed string element is an entry with empty text, not a missing one, so the default
  // must not be used.
  EXPECT_TRUE(PlayerPrefs::HasKey("d"));
  EXPECT_EQ(PlayerPrefs::GetString("d", "default"), "");
}

// Values are not converted between kinds: even the text "7" read as an int gives the default. The
// defaults differ from the stored values, so a conversion would show.
TEST_F(PlayerPrefsTest, KindsReadAsOtherKindsGiveTheDefault) {
  PlayerPrefs::SetInt("i", 3);
  PlayerPrefs::SetFloat("f", 2.5f);
  PlayerPrefs::SetString("s", "7");
  EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);

  // Setting another kind replaces the entry.
  PlayerPrefs::SetString("i", "now text");
  // A key holds one entry whatever its kind, so the int 3 is gone once the text is set.
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

// Covers values that a short decimal form would spoil, and the edges of the float range. 16777217
// is 2^24 + 1, which a float cannot hold, so that case is really 16777216.
TEST_F(PlayerPrefsTest, FloatsReadBackBitForBit) {
  const float cases[] = {
      0.1f,
      1.0f / 3.0f,
      -0.0f,
      16777217.0f,
      3.14159274f,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::nextafter(1.0f, 2.0f),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    PlayerPrefs::SetFloat("f" + std::to_string(i), cases[i]);
  }
  // NaN stands apart from the table because its exact bits are not promised, only that it reads
  // back as a NaN.
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // 42 is not among the cases, so a lost entry cannot pass for a stored one.
    const float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
    // Bits are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(cases[i])) << cases[i];
  }
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
}

// Holds texts that XML tends to change: parsers turn a raw "\r\n" into "\n", and XML 1.0 has no
// place for characters such as U+0001. The store has to write these in a form that survives its
// own reading.
TEST_F(PlayerPrefsTest, StringsKeepEveryCharacter) {
  const std::string cases[] = {
      "",
      " ",
      "  padded  ",
      "line\nbreak",
      "crlf\r\nend",
      "tab\there",
      "quote\" apos' amp& lt< gt>",
      "中文 text",
      "]]> not cdata",
      "KEY-abc+/=:{},",
      "control \x01\x1f chars",
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    PlayerPrefs::SetString("s" + std::to_string(i), cases[i]);
  }
  // Keys are written as attribute values, where a bare double quote would end the attribute early.
  PlayerPrefs::SetString("key with spaces & \"quotes\"", "v");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The visible default tells the stored empty string of case 0 from a missing entry.
    EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "<missing>"), cases[i]);
  }
  EXPECT_EQ(PlayerPrefs::GetString("key with spaces & \"quotes\""), "v");
}

// Keys compare by bytes, not by alphabet: "C" (0x43) comes before "a" (0x61), and "a" before the
// longer "aa".
TEST_F(PlayerPrefsTest, EntriesEnumerateInKeyOrder) {
  PlayerPrefs::SetString("b", "2");
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetFloat("C", 3.0f);
  PlayerPrefs::SetInt("aa", 4);
  const auto entries = PlayerPrefs::Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "C");
  EXPECT_EQ(entries[0].kind, PlayerPrefs::Kind::Float);
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].intValue, 1);
  EXPECT_EQ(entries[2].key, "aa");
  EXPECT_EQ(entries[3].key, "b");
  EXPECT_EQ(entries[3].stringValue, "2");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  // Deleting a key that does not exist must pass quietly and leave the others alone.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Entries().empty());
  // An empty store can be saved too, and its file must read back as no entries.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

// One bad entry rejects the whole file; nothing is taken over from the part that parsed. The file
// is moved aside rather than deleted, so its contents can still be recovered.
TEST_F(PlayerPrefsTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
  const char* cases[] = {
      "<map><int name=\"a\" value=\"1\" />",               // cut short
      "not xml at all",                                    //
      "<list><int name=\"a\" value=\"1\" /></list>",       // wrong root
      "<map><int name=\"a\" value=\"one\" /></map>",       // bad int
      "<map><float name=\"a\" value=\"1.5x\" /></map>",    // bad float
      "<map><int value=\"1\" /></map>",                    // no name
      "<map><boolean name=\"a\" value=\"true\" /></map>",  // a kind the store never writes
  };
  // Numbers the set-aside files, which pile up in one folder: the first becomes ".corrupt", the
  // next ".1.corrupt", then ".2.corrupt", so none overwrites an earlier one.
  int round = 0;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    WriteAll(PlayerPrefs::FilePath(), text);
    // Created anew in each round and before the reload, so the two expected errors belong to this
    // file alone.
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));
    const fs::path aside =
        round == 0 ? fs::path(PlayerPrefs::FilePath().string() + ".corrupt")
                   : fs::path(PlayerPrefs::FilePath().string() + "." + std::to_string(round) + ".corrupt");
    EXPECT_EQ(Engine::TestWorld::ReadAll(aside), text);
    ++round;
  }
  // Saving afterwards writes a fresh file and leaves the set-aside ones alone.
  PlayerPrefs::SetInt("fresh", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
  EXPECT_TRUE(fs::exists(PlayerPrefs::FilePath().string() + ".corrupt"));
}

// The file is XML, which cannot hold U+0000: "a\0b" would reload as "a", and the keys "k\0x"
// and "k\0y" would both become "k".
TEST_F(PlayerPrefsTest, KeysAndTextsHoldingUPlus0000AreRefusedAtSet) {
  using namespace std::string_literals;
  // The s suffix keeps the full length; a plain literal would be cut at the first U+0000 and
  // arrive as a harmless "a".
  EXPECT_THROW(PlayerPrefs::SetString("k", "a\0b"s), ArgumentError);
  EXPECT_THROW(PlayerPrefs::SetString("k\0x"s, "v"), ArgumentError);
  EXPECT_THROW(PlayerPrefs::SetInt("k\0y"s, 1), ArgumentError);
  EXPECT_THROW(PlayerPrefs::SetFloat("\0"s, 1.0f), ArgumentError);
  // The refused calls must store nothing, not even under the shortened key "k".
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  try {
    PlayerPrefs::SetString("k\0x"s, "v");
  } catch (const ArgumentError& e) {
    // The message shows the character as a backslash and a zero, so the text after it stays
    // visible.
    EXPECT_NE(std::string(e.what()).find("k\\0x"), std::string::npos) << e.what();
  }
  PlayerPrefs::SetString("k", "a b");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("k"), "a b");
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsThePreviousFile) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = Engine::TestWorld::ReadAll(PlayerPrefs::FilePath());

  // A folder where the temporary file would go makes the write fail.
  fs::create_directories(PlayerPrefs::FilePath().string() + ".tmp");
  // Differs from the saved 1, so an overwritten file would show in the comparison with the earlier
  // text.
  PlayerPrefs::SetInt("a", 2);
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot write"));
  EXPECT_EQ(Engine::TestWorld::ReadAll(PlayerPrefs::FilePath()), before);
  // A failed save does not roll memory back: the new value stays and a later save can still write
  // it.
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// With an empty data path there is nowhere to write, so Save reports failure, yet the entries keep
// working in memory.
TEST_F(PlayerPrefsTest, SaveWithoutADataFolderIsRefused) {
  UseDataFolder("");
  PlayerPrefs::SetInt("a", 1);
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.Contains(LogType::Error, "no persistent-data path"));
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, SaveCreatesMissingFolders) {
  UseDataFolder(root_ / "deep" / "er" / "data");
  PlayerPrefs::SetString("k", "v");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::exists(root_ / "deep" / "er" / "data" / "com.mellowfen.roadnest.v2.playerprefs.xml"));
}

TEST_F(PlayerPrefsTest, AnotherDataFolderIsAnotherStore) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());

  // The entry saved in the first folder must not follow the store into the second.
  UseDataFolder(root_ / "other");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));

  // Changing the facts without an explicit reload switches too.
  ApplicationFacts facts = Application::Facts();
  facts.persistentDataPath = (root_ / "data").string();
  Application::SetFacts(facts);
  // The 1 comes from the file saved at the start, as the store has since been switched to the
  // other folder.
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

}  // namespace
}  // namespace Engine
