/*
 * Checks SaveHelper through real files in the fixture's folder and through save texts built
 * directly with RijndaelEncrypt. One sample record, filled with values that differ from the
 * defaults, serves the round-trip, format, damage and failed-write tests. Hand-written JSON,
 * enciphered under the fixture's key, reaches cases that the serialiser would not produce, such as
 * missing members, out-of-range numbers and extreme nesting. The remaining tests cover key sizes,
 * the missing key setting, the file and folder helpers and the timeline bindings, the last without
 * the fixture.
 */
#include "persistence/save_helper.h"

#include <fstream>
#include <sstream>

#include "persistence/persistence_fixture.h"
#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"

namespace Template {
namespace {

enum class Stage { Intro = 0, Road = 1, Shop = 2 };

// Its defaults, "pump" and 2, show up in a loaded list when an element omits a member.
struct Station {
  std::string name = "pump";
  int slots = 2;
  // The order of the fields here is the order of the members in the written JSON.
  static constexpr auto JsonFields() {
    return std::make_tuple(Orvo::Json::Field("name", &Station::name),
                           Orvo::Json::Field("slots", &Station::slots));
  }
  bool operator==(const Station&) const = default;
};

// Mixes integers of two widths, both float types, an enum, lists, a vector and nested records, so
// one round trip exercises many conversions.
struct Progress {
  int level = 1;
  int64_t coins = 0;
  float ratio = 0.5f;
  double total = 0;
  bool tutorialDone = false;
  std::string name = "player";
  Stage stage = Stage::Intro;
  std::vector<int> unlocked;
  Engine::Vector3 spawn;
  std::vector<Station> stations;
  static constexpr auto JsonFields() {
    using Orvo::Json::Field;
    return std::make_tuple(Field("level", &Progress::level), Field("coins", &Progress::coins),
                           Field("ratio", &Progress::ratio), Field("total", &Progress::total),
                           Field("tutorialDone", &Progress::tutorialDone), Field("name", &Progress::name),
                           Field("stage", &Progress::stage), Field("unlocked", &Progress::unlocked),
                           Field("spawn", &Progress::spawn), Field("stations", &Progress::stations));
  }
};

Progress Sample() {
  Progress p;
  p.level = 7;
  // Needs more than 32 bits, so a narrowing conversion would show.
  p.coins = 9'000'000'000;
  // Must be written as 0.1; widened to double first, it would print as 0.10000000149011612.
  p.ratio = 0.1f;
  // Has no finite decimal form, so it comes back equal only if enough digits are written:
  // 0.3333333333333333.
  p.total = 1.0 / 3;
  p.tutorialDone = true;
  // Covers multi-byte UTF-8 and quotes that need escaping.
  p.name = "数据 \"one\"";
  p.stage = Stage::Shop;
  p.unlocked = {1, 2, 5};
  p.spawn = {1.5f, -2, 0};
  p.stations = {{"wash", 3}, {"cafe", 1}};
  return p;
}

// Compares members one at a time so that a failure names the member. Floats are compared exactly,
// because the saved text must restore the same value.
void ExpectSame(const Progress& a, const Progress& b) {
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.coins, b.coins);
  EXPECT_EQ(a.ratio, b.ratio);
  EXPECT_EQ(a.total, b.total);
  EXPECT_EQ(a.tutorialDone, b.tutorialDone);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.unlocked, b.unlocked);
  EXPECT_EQ(a.spawn.x, b.spawn.x);
  EXPECT_EQ(a.spawn.y, b.spawn.y);
  EXPECT_EQ(a.stations, b.stations);
}

class SaveHelperTest : public Orvo::Testing::PersistenceTest {
 protected:
  std::string Path(const char* name) const { return (folder() / name).string(); }
};

TEST_F(SaveHelperTest, SavedRecordLoadsBackFieldByField) {
  SaveHelper::SaveData(Path("save.dat"), Sample());
  std::optional<Progress> loaded = SaveHelper::LoadData<Progress>(Path("save.dat"));
  ASSERT_TRUE(loaded.has_value());
  ExpectSame(*loaded, Sample());
}

TEST_F(SaveHelperTest, FileIsOneLineOfBase64OverCompactJsonInFieldOrder) {
  SaveHelper::SaveData(Path("save.dat"), Sample());
  std::string text = Engine::TestWorld::ReadAll(folder() / "save.dat");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Base64 works in groups of four characters, padded at the end.
  EXPECT_EQ(text.size() % 4, 0u);
  // The literal pins the format: the enum is stored as its number, whole floats keep a decimal
  // point (-2 becomes -2.0), and non-ASCII text stays unescaped.
  EXPECT_EQ(
      SaveHelper::RijndaelDecrypt(text, kSaveKey),
      "{\"level\":7,\"coins\":9000000000,\"ratio\":0.1,\"total\":0.3333333333333333,\"tutorialDone\":true,"
      "\"name\":\"数据 "
      "\\\"one\\\"\",\"stage\":2,\"unlocked\":[1,2,5],\"spawn\":{\"x\":1.5,\"y\":-2.0,\"z\":0.0},"
      "\"stations\":[{\"name\":\"wash\",\"slots\":3},{\"name\":\"cafe\",\"slots\":1}]}");
  // Loading the text itself gives the same record as loading the file.
  std::optional<Progress> fromText = SaveHelper::LoadData<Progress>(text, false);
  ASSERT_TRUE(fromText.has_value());
  ExpectSame(*fromText, Sample());
  // Deterministic: the same record gives byte-identical files.
  SaveHelper::SaveData(Path("again.dat"), Sample());
  // ECB uses no initialisation vector, so equal plaintext under one key gives equal cipher text.
  EXPECT_EQ(Engine::TestWorld::ReadAll(folder() / "again.dat"), text);
}

TEST_F(SaveHelperTest, MissingFileGivesNoneWithoutLogging) {
  EXPECT_FALSE(SaveHelper::LoadData<Progress>(Path("missing.dat")).has_value());
  EXPECT_FALSE(SaveHelper::LoadJson(Path("missing.dat")).has_value());
  EXPECT_FALSE(SaveHelper::LoadData<Progress>(folder().string()).has_value());  // a folder is no file
  // A missing save is an ordinary result, so it must not leave a log line.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SaveHelperTest, DamagedSaveTextRaises) {
  SaveHelper::SaveData(Path("save.dat"), Sample());
  std::string text = Engine::TestWorld::ReadAll(folder() / "save.dat");
  // Dropping one character leaves a length of 4n - 1, which is not valid padded Base64, whether it
  // is the first, middle or last.
  for (size_t position : {size_t{0}, text.size() / 2, text.size() - 1}) {
    std::string damaged = text;
    damaged.erase(position, 1);
    EXPECT_THROW(SaveHelper::LoadData<Progress>(damaged, false), Engine::FormatError) << position;
  }
  std::string flipped = text;
  // Picks a letter that differs from the present one, so the text really changes while its length
  // and alphabet stay valid. The damage therefore gets past Base64 decoding, and the test accepts
  // the broader HostError.
  flipped[text.size() / 2] = flipped[text.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_THROW(SaveHelper::LoadData<Progress>(flipped, false), Engine::HostError);
  // Whole blocks of another key's cipher text.
  EXPECT_THROW(SaveHelper::LoadData<Progress>(SaveHelper::RijndaelEncrypt("{}", std::string(32, 'x')), false),
               Engine::HostError);
}

TEST_F(SaveHelperTest, LoadKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
  // Three kinds of gap in one text: ratio is absent, name is null, and the station gives only its
  // slots. Each keeps its default, while the unknown nested member is skipped.
  std::string text = SaveHelper::RijndaelEncrypt(
      "{\"level\":5,\"unknown\":{\"deep\":[1,2]},\"stations\":[{\"slots\":4}],\"name\":null}", kSaveKey);
  std::optional<Progress> loaded = SaveHelper::LoadData<Progress>(text, false);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->level, 5);
  EXPECT_EQ(loaded->name, "player");
  EXPECT_EQ(loaded->ratio, 0.5f);
  ASSERT_EQ(loaded->stations.size(), 1u);
  EXPECT_EQ(loaded->stations[0], (Station{"pump", 4}));

  // In order: text for an integer, a fraction, a value above the int limit of 2147483647, an
  // object for a list, a list for the record, and truncated JSON. They share one error type, so
  // callers need not tell a parse error from a mismatched member.
  struct Bad {
    const char* json;
  } bad[] = {{"{\"level\":\"five\"}"}, {"{\"level\":1.5}"}, {"{\"level\":99999999999}"},
             {"{\"unlocked\":{}}"},    {"[1,2]"},           {"{\"level\":"}};
  for (const Bad& b : bad) {
    EXPECT_THROW(SaveHelper::LoadData<Progress>(SaveHelper::RijndaelEncrypt(b.json, kSaveKey), false),
                 Engine::FormatError)
        << b.json;
  }
}

// Holds both 64-bit integer types, whose limits lie beyond the 53-bit precision of a double.
struct Wide {
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  static constexpr auto JsonFields() {
    return std::make_tuple(Orvo::Json::Field("s", &Wide::signedValue),
                           Orvo::Json::Field("u", &Wide::unsignedValue));
  }
};

TEST_F(SaveHelperTest, NumbersOutOfRangeAndDeepNestingRaiseFormatError) {
  auto save = [](const std::string& json) { return SaveHelper::RijndaelEncrypt(json, kSaveKey); };
  // 2^63 and 2^64 written as floats: double(INT64_MAX) and double(UINT64_MAX) round up to them.
  const char* bad[] = {"{\"s\":9.223372036854775808e18}",
                       "{\"s\":1.8446744073709552e19}",
                       "{\"u\":1.8446744073709552e19}",
                       "{\"s\":9223372036854775808}",
                       "{\"u\":-1}",
                       "{\"s\":1e400}",
                       "{\"u\":-1e400}"};
  for (const char* json : bad) {
    EXPECT_THROW(SaveHelper::LoadData<Wide>(save(json), false), Engine::FormatError) << json;
  }
  // No record is involved here, so the range check must happen while parsing. 1e400 exceeds the
  // largest double, about 1.8e308.
  EXPECT_THROW(SaveHelper::LoadJson(save("[1e400]"), false), Engine::FormatError);
  // The brackets balance, so depth alone must cause the error. Such input has to end in an
  // exception, not in an exhausted stack.
  std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  EXPECT_THROW(SaveHelper::LoadJson(save(deep), false), Engine::FormatError);

  // The nearest values that still fit: -2^63 is exact as a double, and 1.8446744073709550e19
  // rounds to 2^64 - 2048, the largest double below 2^64.
  std::optional<Wide> edges =
      SaveHelper::LoadData<Wide>(save("{\"s\":-9.223372036854775808e18,\"u\":1.8446744073709550e19}"), false);
  ASSERT_TRUE(edges.has_value());
  EXPECT_EQ(edges->signedValue, INT64_MIN);
  EXPECT_EQ(edges->unsignedValue, 18446744073709549568u);
  // Plain integers must keep all 64 bits. Passing through a double would round INT64_MAX up to
  // 2^63, which no longer fits.
  edges = SaveHelper::LoadData<Wide>(save("{\"s\":9223372036854775807,\"u\":18446744073709551615}"), false);
  ASSERT_TRUE(edges.has_value());
  EXPECT_EQ(edges->signedValue, INT64_MAX);
  EXPECT_EQ(edges->unsignedValue, UINT64_MAX);
}

TEST_F(SaveHelperTest, SaveCreatesTheFolderAndAFailedWriteKeepsTheOldFile) {
  // Neither "a" nor "b" is created beforehand, so the save has to make both.
  std::string nested = (folder() / "a" / "b" / "save.dat").string();
  SaveHelper::SaveData(nested, Sample());
  EXPECT_TRUE(SaveHelper::IsFileExist(nested));

  std::string path = Path("save.dat");
  SaveHelper::SaveData(path, Sample());
  std::string before = Engine::TestWorld::ReadAll(path);
  // The temporary file cannot be created: a folder stands in its place.
  std::filesystem::create_directory(path + ".tmp");
  // Changed content makes a partial or completed overwrite visible in the comparison below.
  Progress changed = Sample();
  changed.level = 99;
  EXPECT_THROW(SaveHelper::SaveData(path, changed), Engine::IOError);
  EXPECT_EQ(Engine::TestWorld::ReadAll(path), before);
}

TEST_F(SaveHelperTest, LoadSkipsAByteOrderMark) {
  std::string text = SaveHelper::RijndaelEncrypt("{\"level\":3}", kSaveKey);
  {
    // The inner scope closes the stream, so the bytes are in the file before it is loaded.
    std::ofstream out(folder() / "bom.dat", std::ios::binary);
    out << "\xEF\xBB\xBF" << text;
  }
  std::optional<Progress> loaded = SaveHelper::LoadData<Progress>(Path("bom.dat"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->level, 3);
  std::optional<Orvo::Json::Value> json = SaveHelper::LoadJson(Path("bom.dat"));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["level"], 3);
}

TEST_F(SaveHelperTest, RijndaelTakesKeysOf16To32Bytes) {
  // Same cipher as the preference store's default cipher under the same key text.
  EXPECT_EQ(SaveHelper::RijndaelEncrypt("k", kDefaultPassword), "9rAYs4cUiY0Om7+zQ6orrW==");
  for (size_t size : {16, 24, 32}) {
    std::string key(size, 'k');
    // The text is 11 bytes in UTF-8, so padding has to fill the block and be removed again.
    EXPECT_EQ(SaveHelper::RijndaelDecrypt(SaveHelper::RijndaelEncrypt("text 数据", key), key), "text 数据");
  }
  // Covers the empty key and the lengths just beside accepted ones; a bad length must raise and
  // not be padded or cut.
  for (size_t size : {0, 15, 17, 33}) {
    EXPECT_THROW(SaveHelper::RijndaelEncrypt("text", std::string(size, 'k')), Engine::ArgumentError) << size;
  }
  EXPECT_THROW(SaveHelper::RijndaelDecrypt("not base64", kSaveKey), Engine::FormatError);
}

TEST_F(SaveHelperTest, SaveNeedsTheKeySetting) {
  Engine::ApplicationFacts facts = Engine::Application::Facts();
  // Removes only this setting and keeps the other application facts.
  facts.keys.erase("M_KEY");
  Engine::Application::SetFacts(facts);
  EXPECT_THROW(SaveHelper::SaveData(Path("save.dat"), Sample()), Engine::InvalidOperationError);
  // The key is read before the file is touched, so the failed save leaves nothing behind.
  EXPECT_FALSE(SaveHelper::IsFileExist(Path("save.dat")));
}

TEST_F(SaveHelperTest, FileAndFolderConveniences) {
  std::string dir = (folder() / "x" / "y").string();
  EXPECT_FALSE(SaveHelper::IsDirectoryExists(dir));
  SaveHelper::CreateDirectory(dir);
  SaveHelper::CreateDirectory(dir);  // exists: nothing happens
  EXPECT_TRUE(SaveHelper::IsDirectoryExists(dir));
  EXPECT_FALSE(SaveHelper::IsFileExist(dir));

  std::string file = (folder() / "x" / "y" / "note.txt").string();
  SaveHelper::CreateFile(file, "first 数据");
  EXPECT_EQ(Engine::TestWorld::ReadAll(file), "first 数据");
  // Empty content still replaces the old text and leaves an existing file of zero length.
  SaveHelper::CreateFile(file, "");
  EXPECT_TRUE(SaveHelper::IsFileExist(file));
  EXPECT_EQ(Engine::TestWorld::ReadAll(file), "");
  EXPECT_FALSE(SaveHelper::IsDirectoryExists(file));
  // The folder "new" doesn't exist yet; writing the file creates it.
  SaveHelper::CreateFile((folder() / "new" / "made.txt").string(), "x");
  EXPECT_TRUE(SaveHelper::IsFileExist((folder() / "new" / "made.txt").string()));
}

TEST(SaveHelperPlayableTest, GetPlayableAssetKeepsTheFirstBindingOfEachStreamNameInOutputOrder) {
  // "Truck" occurs twice, so four bindings give three entries and "Track B" is dropped. "Gate"
  // stays although its last field is empty, because only the stream name decides.
  Engine::PlayableAsset asset("Timeline/Arrival", {{"Truck", "Track A", "Animator"},
                                                   {"Horn", "Horn Track", "AudioSource"},
                                                   {"Truck", "Track B", "Animator"},
                                                   {"Gate", "Gate Track", ""}});
  auto table = SaveHelper::GetPlayableAsset(asset);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].first, "Truck");
  EXPECT_EQ(table[0].second.sourceObject, "Track A");
  EXPECT_EQ(table[1].first, "Horn");
  EXPECT_EQ(table[2].first, "Gate");
  EXPECT_TRUE(SaveHelper::GetPlayableAsset(Engine::PlayableAsset("Empty", {})).empty());
}

}  // namespace
}  // namespace Template
