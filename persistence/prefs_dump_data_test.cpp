/*
 * Checks the preference list and its dump from the storage of each platform up to the payload and
 * the enciphered file. Tests that set no platform run through the Android bridge; the others
 * switch the platform first and supply a property-list file or a fake registry. The platform
 * facts, the bridge, the registry slot and the preference store are process-wide, so the fixtures
 * set them up before each test and clear them afterwards. Expected pairs are compared whole, which
 * also proves that the unused value members keep their defaults.
 */
#include "persistence/prefs_dump_data.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persistence/orvo_prefs.h"
#include "persistence/persistence_fixture.h"
#include "persistence/player_prefs_ext.h"
#include "platform/android/android_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"

namespace {

namespace fs = std::filesystem;
namespace A = Engine::Android;
using Engine::PlayerPrefs;

// Exactly 16 bytes long, as the cipher requires.
constexpr const char* kPassword = "DumpPasswordTest";

// The kind comes second here, although it is the last member of the struct, so that a test can
// leave out the values its kind does not use.
PlayerPrefPair Pair(std::string key, int32_t type, int32_t i = 0, float f = 0, std::string s = {}) {
  return PlayerPrefPair{std::move(key), i, f, std::move(s), type};
}

class PrefsDumpTest : public Orvo::Testing::PersistenceTest {
 protected:
  // The base set-up must run first: it creates the temporary folder used below and installs a new
  // set of facts, which would drop a password added earlier. The facts are then read back,
  // extended and installed again, so the base keys stay. The documents folder lies inside the
  // temporary folder, so property lists written by a test are removed with it.
  void SetUp() override {
    PersistenceTest::SetUp();
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.keys["PASSWORD"] = kPassword;
    Engine::Application::SetFacts(facts);
    A::Bridge::Reset();
    A::DeviceProfile profile;
    profile.documentsFolder = folder() / "home";
    A::Bridge::SetProfile(profile);
    PlayerPrefsExt::SetRegistry(nullptr);
  }
  // Undoes the set-up in reverse order, so the base class removes the folder last.
  void TearDown() override {
    A::Bridge::Reset();
    PlayerPrefsExt::SetRegistry(nullptr);
    PersistenceTest::TearDown();
  }
  // Changes the platform on a copy of the current facts, so the names, paths and keys set earlier
  // remain.
  void SetPlatform(Engine::RuntimePlatform platform) {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.SetPlatform(platform);
    Engine::Application::SetFacts(facts);
  }
  // Fails the test when there is no source, yet returns an empty list so that the caller goes on
  // to its own size check. A fatal assertion cannot be used in a function that returns a value.
  static std::vector<PlayerPrefPair> All() {
    auto pairs = PlayerPrefsExt::GetAll();
    EXPECT_TRUE(pairs.has_value());
    return pairs.value_or(std::vector<PlayerPrefPair>{});
  }
};

TEST_F(PrefsDumpTest, PayloadHoldsEveryMemberInOrder) {
  PlayerPrefs::SetInt("coins", 3);
  PlayerPrefs::SetString("name", "Roadnest");
  const std::vector<uint8_t> bytes = PrefsDumpData::SaveDataRawBytes();
  // The exact text is compared, so renaming or reordering a payload member fails here, and so does
  // leaving out a member that holds its default.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            R"({"pairs":[{"Key":"coins","ValueInt":3,"ValueFloat":0.0,"ValueString":"","ValueType":1},)"
            R"({"Key":"name","ValueInt":0,"ValueFloat":0.0,"ValueString":"Roadnest","ValueType":3}]})");
  const auto pairs = PrefsDumpData::LoadDataRawBytes(bytes);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], Pair("coins", PlayerPrefsExt::ValueTypeInt, 3));
  EXPECT_EQ(pairs[1], Pair("name", PlayerPrefsExt::ValueTypeString, 0, 0, "Roadnest"));
}

TEST_F(PrefsDumpTest, SeparatorsInKeysAndValuesSurviveTheAndroidText) {
  // Every enciphered entry holds ":" in its value and "+", "/" or "=" in its Base64.
  Orvo::OrvoPrefs::SetInt("secret", 5, true);
  // The value holds all four separator characters, so a split after unescaping would break it
  // apart.
  Orvo::OrvoPrefs::SetString("login", "user:pass,{x}", true);
  // The "%20" is literal text. It must come back as those three characters, while unescaping twice
  // would turn it into a space.
  PlayerPrefs::SetString("a:b,c{d}e f", "x+y %20 {1,2}: 中文");
  PlayerPrefs::SetString("empty", "");
  // 0.1 has no exact binary form, so the text must carry enough digits to give back the same
  // float.
  PlayerPrefs::SetFloat("tenth", 0.1f);
  // Below the smallest normal float, about 1.18e-38, so this covers subnormal values.
  PlayerPrefs::SetFloat("tiny", 1e-40f);
  // The magnitude 2147483648 does not fit a positive 32-bit int, so a parser that reads the digits
  // first and negates afterwards would fail here.
  PlayerPrefs::SetInt("min", INT32_MIN);

  const std::vector<PlayerPrefs::Entry> entries = PlayerPrefs::Entries();
  const std::vector<PlayerPrefPair> pairs = All();
  // Fatal, because the loop uses one index for both lists and relies on their having the same
  // length and order.
  ASSERT_EQ(pairs.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].key);
    EXPECT_EQ(pairs[i].Key, entries[i].key);
    switch (entries[i].kind) {
      case PlayerPrefs::Kind::Int:
        EXPECT_EQ(pairs[i].ValueType, PlayerPrefsExt::ValueTypeInt);
        EXPECT_EQ(pairs[i].ValueInt, entries[i].intValue);
        break;
      case PlayerPrefs::Kind::Float:
        EXPECT_EQ(pairs[i].ValueType, PlayerPrefsExt::ValueTypeFloat);
        // Compares the bit patterns, as a float comparison would take 0.0 and -0.0 for equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(pairs[i].ValueFloat),
                  std::bit_cast<uint32_t>(entries[i].floatValue));
        break;
      case PlayerPrefs::Kind::String:
        EXPECT_EQ(pairs[i].ValueType, PlayerPrefsExt::ValueTypeString);
        EXPECT_EQ(pairs[i].ValueString, entries[i].stringValue);
        break;
    }
  }

  // The payload carries them unchanged, and writing them back restores the encrypted reads.
  const auto loaded = PrefsDumpData::LoadDataRawBytes(PrefsDumpData::SaveDataRawBytes());
  EXPECT_EQ(loaded, pairs);
  // Empties the store first, so the reads at the end can only succeed from the restored entries.
  PlayerPrefs::DeleteAll();
  // The pairs hold keys and values as they were stored, enciphered ones included, so they go back
  // through the plain setters; the enciphering ones would encipher them a second time.
  for (const PlayerPrefPair& pair : loaded) {
    if (pair.ValueType == PlayerPrefsExt::ValueTypeInt) PlayerPrefs::SetInt(pair.Key, pair.ValueInt);
    if (pair.ValueType == PlayerPrefsExt::ValueTypeFloat) PlayerPrefs::SetFloat(pair.Key, pair.ValueFloat);
    if (pair.ValueType == PlayerPrefsExt::ValueTypeString) PlayerPrefs::SetString(pair.Key, pair.ValueString);
  }
  EXPECT_EQ(Orvo::OrvoPrefs::GetInt("secret", 0, true), 5);
  EXPECT_EQ(Orvo::OrvoPrefs::GetString("login", "", true), "user:pass,{x}");
}

// Only the pieces at 1, 3 and 5 are read, so the labels k, t and v have no meaning here. In the
// first record "a%3Ab%2Cc" stays one piece and becomes "a:b,c", and the bare "+" in the value
// becomes a space. "%2D7" gives -7, and "1.5E%2B3" gives "1.5E+3", which is 1500.
TEST_F(PrefsDumpTest, BridgeTextIsSplitBeforeUnescaping) {
  const auto pairs = PlayerPrefsExt::ReadBridgeText(
      "{k:a%3Ab%2Cc,t:String,v:x%7By%7D%25+z}{k:n,t:Integer,v:%2D7}{k:f,t:Float,v:1.5E%2B3}");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], Pair("a:b,c", PlayerPrefsExt::ValueTypeString, 0, 0, "x{y}% z"));
  EXPECT_EQ(pairs[1], Pair("n", PlayerPrefsExt::ValueTypeInt, -7));
  EXPECT_EQ(pairs[2], Pair("f", PlayerPrefsExt::ValueTypeFloat, 0, 1500.0f));
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "json转义后的长度：3"));

  // Empty text has no records at all, so the six-piece check is not reached.
  EXPECT_TRUE(PlayerPrefsExt::ReadBridgeText("").empty());
  // Pieces past the sixth are ignored; empty pieces count.
  const auto extra = PlayerPrefsExt::ReadBridgeText("{k:key,t:String,v:,extra:1}");
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0].ValueString, "");
}

TEST_F(PrefsDumpTest, BadBridgeRecordsRaise) {
  // The first record has four pieces. 9999999999 is above the 32-bit limit of 2147483647. In the
  // last text the comma between the braces becomes a record of its own, with two empty pieces.
  const char* cases[] = {
      "{k:a,t:String}",         // too few pieces
      "{k:a,t:Integer,v:1.5}",  // not an integer
      "{k:a,t:Integer,v:}",     //
      "{k:a,t:Integer,v:9999999999}",
      "{k:a,t:Float,v:abc}",
      "{k:a,t:String,v:b},{k:c,t:String,v:d}",  // a stray separator between records
  };
  for (const char* text : cases) {
    EXPECT_THROW(PlayerPrefsExt::ReadBridgeText(text), Engine::FormatError) << text;
  }
}

TEST_F(PrefsDumpTest, OtherJavaKindsGiveUnknownPairs) {
  // Starts from the current profile, so the documents folder from the set-up is kept.
  A::DeviceProfile profile = A::Bridge::Profile();
  profile.extraSharedPreferences["flag"] = A::JavaValue{A::JavaValue::Kind::Boolean, 1, 0, ""};
  A::Bridge::SetProfile(profile);
  PlayerPrefs::SetInt("coins", 2);
  const auto pairs = All();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], Pair("coins", PlayerPrefsExt::ValueTypeInt, 2));
  // The pair has its key but no value, and the entry is still counted.
  EXPECT_EQ(pairs[1], Pair("flag", PlayerPrefsExt::ValueTypeUnknown));
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "没接入的数据类型：Boolean"));
}

TEST_F(PrefsDumpTest, EmptyStoreGivesAnEmptyList) {
  // All() also demands a list here, so an empty store differs from a platform without a source,
  // although both give the same payload.
  EXPECT_TRUE(All().empty());
  const auto bytes = PrefsDumpData::SaveDataRawBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"pairs":[]})");
}

TEST_F(PrefsDumpTest, BridgeFailuresReachTheCaller) {
  PlayerPrefs::SetInt("coins", 2);
  const A::Call calls[] = {A::Call::CurrentActivity, A::Call::GetSharedPreferences, A::Call::GetAll,
                           A::Call::JsonBridgeConstruct, A::Call::GetJson};
  // The calls are listed in the order the Android branch makes them. Each failure is switched off
  // before the next one is set; otherwise an earlier call would raise first and hide the one under
  // test.
  for (A::Call call : calls) {
    A::Bridge::Fail(call);
    EXPECT_THROW(PlayerPrefsExt::GetAll(), A::AndroidJavaException);
    EXPECT_THROW(PrefsDumpData::SaveDataRawBytes(), A::AndroidJavaException);
    A::Bridge::Fail(call, false);
  }
  // This line comes from the GetJson case, the one step whose failure is logged before it is
  // raised again.
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "        数据问题        "));
}

TEST_F(PrefsDumpTest, UnsupportedPlatformGivesNone) {
  // A platform that no branch handles: GetAll gives none, and the payload turns that into an empty
  // list.
  SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
  PlayerPrefs::SetInt("coins", 2);
  EXPECT_FALSE(PlayerPrefsExt::GetAll().has_value());
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "不支持获取持久化数据的平台"));
  const auto bytes = PrefsDumpData::SaveDataRawBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"pairs":[]})");
}

TEST_F(PrefsDumpTest, DumpFileRoundTripLeavesTheStoreAlone) {
  PlayerPrefs::SetInt("coins", 3);
  PlayerPrefs::SetString("token", "very-secret-token");
  // None of the three folders exists yet, so saving has to create them.
  const std::string path = (folder() / "no" / "such" / "dir" / "prefs.dump").string();
  PrefsDumpData::SaveData(path);
  ASSERT_TRUE(fs::exists(path));
  const std::string first = Engine::TestWorld::ReadAll(path);
  // The Base64 text is one unbroken line.
  EXPECT_EQ(first.find('\n'), std::string::npos);
  EXPECT_EQ(PrefsDumpData::Decrypt(first),
            std::string(R"({"pairs":[{"Key":"coins")") +
                R"(,"ValueInt":3,"ValueFloat":0.0,"ValueString":"","ValueType":1},)" +
                R"({"Key":"token","ValueInt":0,"ValueFloat":0.0,)" +
                R"("ValueString":"very-secret-token","ValueType":3}]})");

  PlayerPrefs::SetInt("coins", 4);
  PrefsDumpData::SaveData(path);
  // Saving again replaces the file, and the changed value has to show in the cipher text.
  EXPECT_NE(Engine::TestWorld::ReadAll(path), first);

  // The store now holds 99 and the file 4. Loading must return 4 and leave 99 in place, which
  // shows that it writes nothing back.
  PlayerPrefs::SetInt("coins", 99);
  const auto before = PlayerPrefs::Entries().size();
  const auto pairs = PrefsDumpData::LoadData(path);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].ValueInt, 4);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);
  EXPECT_EQ(PlayerPrefs::Entries().size(), before);

  // No preference contents reach the log.
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.text.find("very-secret-token"), std::string::npos) << line.text;
  }
  // Logged after the pairs have been read from the JSON, so the load ran through to its end.
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "PlayerPrefPairs"));
}

TEST_F(PrefsDumpTest, DumpCipherIsAes128EcbUnderThePassword) {
  // One block of PKCS#7 padding for the empty text; 16 bytes of text give two blocks.
  EXPECT_EQ(PrefsDumpData::Encrypt("").size(), 24u);
  // The padding adds a whole block when the text already fills one: 16 bytes become 32, and Base64
  // turns these into 44 characters. The empty text gives 16 bytes and so 24 characters.
  EXPECT_EQ(PrefsDumpData::Encrypt("0123456789abcdef").size(), 44u);
  EXPECT_EQ(PrefsDumpData::Decrypt(PrefsDumpData::Encrypt("中文 {x}")), "中文 {x}");
  // ECB uses no initialization vector, so equal texts under one key give equal cipher texts.
  EXPECT_EQ(PrefsDumpData::Encrypt("same"), PrefsDumpData::Encrypt("same"));
}

TEST_F(PrefsDumpTest, BadDumpsRaise) {
  const fs::path dir = folder() / "bad";
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of its statement, so the text is on file
  // before the path is returned and loaded.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  EXPECT_THROW(PrefsDumpData::LoadData((dir / "missing").string()), Engine::IOError);
  // The cases from here on fail at different steps of the load. This one stops at the Base64 text,
  // before any deciphering.
  EXPECT_THROW(PrefsDumpData::LoadData(write("b64", "not base64!")), Engine::FormatError);
  // Enciphered correctly, so the cut-off JSON itself is what fails.
  EXPECT_THROW(PrefsDumpData::LoadData(write("json", PrefsDumpData::Encrypt("{\"pairs\":"))),
               Engine::FormatError);
  // Valid JSON, but the root is an array and not an object.
  EXPECT_THROW(PrefsDumpData::LoadData(write("array", PrefsDumpData::Encrypt("[]"))), Engine::FormatError);
  // The shape is right, but the key is a number where a string is expected.
  EXPECT_THROW(PrefsDumpData::LoadData(write("type", PrefsDumpData::Encrypt(R"({"pairs":[{"Key":1}]})"))),
               Engine::FormatError);
  // A single cipher block that is not of this key.
  EXPECT_THROW(PrefsDumpData::LoadData(write("cipher", "AAAAAAAAAAAAAAAAAAAAAA==")), Engine::HostError);
  // Raw bytes take no part in the cipher, so this goes straight to the JSON parser.
  EXPECT_THROW(PrefsDumpData::LoadDataRawBytes({'{', 'x'}), Engine::FormatError);

  // Missing members keep their defaults; unknown ones are ignored.
  const auto pairs = PrefsDumpData::LoadDataRawBytes([] {
    std::string s = R"({"pairs":[{"Key":"k","Extra":1}],"more":2})";
    return std::vector<uint8_t>(s.begin(), s.end());
  }());
  ASSERT_EQ(pairs.size(), 1u);
  // The payload gives no kind, so it keeps its default of 0, the unknown kind.
  EXPECT_EQ(pairs[0], Pair("k", PlayerPrefsExt::ValueTypeUnknown));
}

TEST_F(PrefsDumpTest, PasswordComesFromTheSettings) {
  Engine::ApplicationFacts facts = Engine::Application::Facts();
  facts.keys.erase("PASSWORD");
  Engine::Application::SetFacts(facts);
  // First the setting is missing, then it has 5 bytes. Both are caught when the password is looked
  // up, before any text is enciphered.
  EXPECT_THROW(PrefsDumpData::Encrypt("x"), Engine::InvalidOperationError);
  facts.keys["PASSWORD"] = "short";
  Engine::Application::SetFacts(facts);
  EXPECT_THROW(PrefsDumpData::Encrypt("x"), Engine::InvalidOperationError);
}

TEST_F(PrefsDumpTest, FailedDumpWriteKeepsThePreviousFile) {
  PlayerPrefs::SetInt("coins", 1);
  const std::string path = (folder() / "prefs.dump").string();
  PrefsDumpData::SaveData(path);
  const std::string before = Engine::TestWorld::ReadAll(path);
  // A folder where the temporary file would go makes the write fail.
  fs::create_directories(path + ".tmp");
  // The changed value makes the new payload differ from the old one, so a file that had been
  // overwritten would not match the earlier content.
  PlayerPrefs::SetInt("coins", 2);
  EXPECT_THROW(PrefsDumpData::SaveData(path), Engine::IOError);
  EXPECT_EQ(Engine::TestWorld::ReadAll(path), before);
}

// --- Property-list branch -------------------------------------------------------------------

class PropertyListTest : public PrefsDumpTest {
 protected:
  // The platform is switched after the base set-up, which installs new facts.
  void SetUp() override {
    PrefsDumpTest::SetUp();
    SetPlatform(Engine::RuntimePlatform::OSXPlayer);
  }
  // Holds one entry for each case of the node conversion; the dictionary takes over the nodes, and
  // the caller owns the dictionary. The -5 goes in as its 64-bit pattern, 18446744073709551611,
  // and must come back as -5. 1 << 40 is 1099511627776, beyond 32 bits.
  static plist_t SampleDictionary() {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "coins", plist_new_uint(42));
    plist_dict_set_item(dict, "debt", plist_new_uint(static_cast<uint64_t>(int64_t{-5})));
    plist_dict_set_item(dict, "speed", plist_new_real(1.5));
    plist_dict_set_item(dict, "name", plist_new_string("Roadnest 中文"));
    plist_dict_set_item(dict, "flag", plist_new_bool(1));
    plist_dict_set_item(dict, "blob", plist_new_data("ab", 2));
    plist_dict_set_item(dict, "huge", plist_new_uint(uint64_t{1} << 40));
    plist_dict_set_item(dict, "list", plist_new_array());
    return dict;
  }
  // Takes ownership of the tree and frees it, so a caller must not use the root afterwards. The
  // file goes to the path that GetAll will read on the current platform.
  void WritePlist(plist_t root, bool binary) {
    char* data = nullptr;
    uint32_t length = 0;
    if (binary) {
      plist_to_bin(root, &data, &length);
    } else {
      plist_to_xml(root, &data, &length);
    }
    fs::create_directories(fs::path(PlayerPrefsExt::PropertyListPath()).parent_path());
    std::ofstream(PlayerPrefsExt::PropertyListPath(), std::ios::binary).write(data, length);
    free(data);
    plist_free(root);
  }
};

TEST_F(PropertyListTest, FileLivesUnderTheDocumentsFolder) {
  EXPECT_EQ(PlayerPrefsExt::PropertyListPath(),
            (folder() / "home/Library/Preferences/TestCo.TestProduct.plist").string());
  // Only the file name changes with the platform, from company and product to the identifier; the
  // folder stays the same.
  SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(PlayerPrefsExt::PropertyListPath(),
            (folder() / "home/Library/Preferences/com.test.crypto.plist").string());
}

TEST_F(PropertyListTest, ReadsXmlAndBinaryForms) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "xml");
    // Builds a new dictionary for each pass, because writing frees it. The binary pass overwrites
    // the XML file at the same path, and the reader is not told which form it gets.
    WritePlist(SampleDictionary(), binary);
    const auto pairs = All();
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[0], Pair("coins", PlayerPrefsExt::ValueTypeInt, 42));
    EXPECT_EQ(pairs[1], Pair("debt", PlayerPrefsExt::ValueTypeInt, -5));
    EXPECT_EQ(pairs[2], Pair("speed", PlayerPrefsExt::ValueTypeFloat, 0, 1.5f));
    EXPECT_EQ(pairs[3], Pair("name", PlayerPrefsExt::ValueTypeString, 0, 0, "Roadnest 中文"));
    // This and the other unsupported kinds stay in the list with their keys, which is why all
    // eight entries are counted.
    EXPECT_EQ(pairs[4], Pair("flag", PlayerPrefsExt::ValueTypeUnknown));
    EXPECT_EQ(pairs[5], Pair("blob", PlayerPrefsExt::ValueTypeUnknown));
    // Out of the store's int range: not an int the store could have written.
    EXPECT_EQ(pairs[6], Pair("huge", PlayerPrefsExt::ValueTypeUnknown));
    EXPECT_EQ(pairs[7], Pair("list", PlayerPrefsExt::ValueTypeUnknown));
    EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "存在:" + PlayerPrefsExt::PropertyListPath()));
  }
}

TEST_F(PropertyListTest, MissingFileGivesAnEmptyList) {
  // Nothing has been written under the documents folder, and an absent file counts as an empty
  // store, not as a failure.
  EXPECT_TRUE(All().empty());
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "不存在:" + PlayerPrefsExt::PropertyListPath()));
}

TEST_F(PropertyListTest, UnreadableListsRaise) {
  // Well-formed, but its root is an array, so the dictionary check raises.
  WritePlist(plist_new_array(), false);
  EXPECT_THROW(PlayerPrefsExt::GetAll(), Engine::FormatError);
  // Replaces the file with XML that breaks off inside a key.
  std::ofstream(PlayerPrefsExt::PropertyListPath(), std::ios::binary | std::ios::trunc)
      << "<plist><dict><key>";
  EXPECT_THROW(PlayerPrefsExt::GetAll(), Engine::FormatError);
  A::Bridge::Fail(A::Call::DocumentsFolder);
  // The documents folder is needed to build the path, so this raises before the file is looked at.
  EXPECT_THROW(PlayerPrefsExt::GetAll(), Engine::IOError);
}

// --- Registry branch --------------------------------------------------------------------------

class FakeRegistry : public PreferenceRegistry {
 public:
  // What the fake returns on each call; none, the initial state, stands for a key that does not
  // exist.
  std::optional<std::vector<Value>> values;
  std::string company, product;
  std::optional<std::vector<Value>> OpenEditorPreferences(const std::string& c,
                                                          const std::string& p) override {
    // Kept so that the test can check which names the branch passed in.
    company = c;
    product = p;
    return values;
  }
};

TEST_F(PrefsDumpTest, RegistryBranchReadsTheEditorKey) {
  SetPlatform(Engine::RuntimePlatform::WindowsEditor);
  EXPECT_TRUE(All().empty());  // no registry at all

  auto fake = std::make_unique<FakeRegistry>();
  // Ownership moves into the registry slot below, so this pointer is the test's way to change the
  // fake later. It stays valid until the tear-down clears the slot.
  FakeRegistry* registry = fake.get();
  PlayerPrefsExt::SetRegistry(std::move(fake));
  EXPECT_TRUE(All().empty());  // no key
  EXPECT_EQ(registry->company, "TestCo");
  EXPECT_EQ(registry->product, "TestProduct");

  // The fake's DWord values carry no bytes, so the branch takes both kind and value from the
  // store, which must hold matching entries.
  PlayerPrefs::SetInt("coins", 7);
  PlayerPrefs::SetFloat("speed", 2.5f);
  using V = PreferenceRegistry::Value;
  const std::string text = "hello";
  // The part after the last underscore is cut off as the suffix, and the third name shows that
  // earlier underscores stay in the key.
  registry->values = std::vector<V>{
      {"coins_h123", V::Kind::DWord, {}},
      {"speed_h456", V::Kind::DWord, {}},
      {"name_of_it_h789", V::Kind::Binary, {'h', 'e', 'l', 'l', 'o', '\0'}},
      {"nosuffix", V::Kind::DWord, {}},
      {"other_h1", V::Kind::Other, {}},
  };
  const auto pairs = All();
  // Five values give four pairs: "nosuffix" has no underscore and is skipped, while "other" stays
  // with an unknown kind.
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[0], Pair("coins", PlayerPrefsExt::ValueTypeInt, 7));
  // The int getter returns whichever default it is given for this key, so the value is taken as a
  // float.
  EXPECT_EQ(pairs[1], Pair("speed", PlayerPrefsExt::ValueTypeFloat, 0, 2.5f));
  // The six stored bytes give five characters, as the terminating zero is dropped.
  EXPECT_EQ(pairs[2], Pair("name_of_it", PlayerPrefsExt::ValueTypeString, 0, 0, text));
  EXPECT_EQ(pairs[3], Pair("other", PlayerPrefsExt::ValueTypeUnknown));
  EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "移除注册表key后缀index小于0：nosuffix"));
}

}  // namespace
