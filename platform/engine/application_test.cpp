/*
 * Checks how Application turns the JSON of an app file into facts and serves them through static
 * getters. ParseFacts returns a facts value, SetFacts installs one, LoadGameFolder fills the
 * getters from a game folder, and Reset brings back the defaults. That state is shared by the
 * whole process, so the fixture resets it both before and after a test, and each test gets its own
 * temporary folder. Bad JSON, a bad path argument and a missing file are expected to raise three
 * different error types.
 */
#include "platform/engine/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/errors.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Reset();
    // The process id and the test name together keep the folders of parallel runs apart.
    root_ = fs::temp_directory_path() / ("roadnest_app_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover folder from an earlier process with the same id would otherwise leak files into
    // this run. Only "game" is created; the tests pass "data" as a path that does not exist yet.
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
  }
  void TearDown() override {
    Application::Reset();
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(ApplicationTest, SampleGameFolderGivesItsFacts) {
  const char* source = std::getenv("ROADNEST_SOURCE_DIR");
  // Without the environment variable the path is relative, so the test then has to run from the
  // source root.
  const fs::path game = fs::path(source ? source : ".") / "game";
  Application::LoadGameFolder(game, root_ / "data");

  EXPECT_EQ(Application::identifier(), "com.mellowfen.roadnest");
  EXPECT_EQ(Application::version(), "1.0.0");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::NameToLayer("UI"), 5);
  EXPECT_EQ(Application::NameToLayer("WorldUI"), 8);
  EXPECT_EQ(Application::LayerToName(8), "WorldUI");
  EXPECT_EQ(Application::scenes(),
            (std::vector<std::string>{"Scenes/Main.json", "Scenes/Placement.json", "Scenes/Debug.json"}));
  // The data path is absolute and normalized: a source of "." would otherwise leave a "/./" in the
  // middle of it.
  EXPECT_EQ(Application::dataPath(), fs::absolute(game).lexically_normal().string());
  EXPECT_EQ(Application::streamingAssetsPath(), Application::dataPath() + "/StreamingAssets");
  EXPECT_EQ(Application::persistentDataPath(), (root_ / "data").string());
  // The key texts have the lengths their ciphers need.
  EXPECT_EQ(Application::Key("M_KEY").value_or("").size(), 32u);
  // value_or turns a missing key into size 0, so it shows up as a failed comparison instead of an
  // access to an empty optional.
  EXPECT_EQ(Application::Key("PASSWORD").value_or("").size(), 16u);
  EXPECT_EQ(Application::Key("AES_SALT_KEY").value_or("").size(), 16u);
  EXPECT_EQ(Application::Key("AES_RGBIV_KEY").value_or("").size(), 16u);
  // An unknown key is an empty optional, whereas an unknown setting is an empty string.
  EXPECT_FALSE(Application::Key("NOT_A_KEY").has_value());
  EXPECT_EQ(Application::Key("ATTRIBUTION_APP_TOKEN").value_or("").size(), 12u);
  // No service is configured: the sample never reaches the network unless a run points it at one.
  for (const char* name : {"HOT_UPDATE_CONFIG_HOST", "GEO_IP_HOST", "HTTP_CA_FILE"}) {
    EXPECT_EQ(Application::Setting(name), "") << name;
  }
}

TEST_F(ApplicationTest, OverridesAndDefaults) {
  const auto facts = Application::ParseFacts(
      R"({"identifier":"com.example.x","platform":"OSXEditor","systemLanguage":"ChineseSimplified",
          "internetReachability":"NotReachable","screen":{"width":640,"height":480},
          "layers":["Default","","Ground"],"keys":{"A":"1"}})",
      root_ / "game", root_ / "data");
  EXPECT_EQ(facts.identifier, "com.example.x");
  // The JSON gives no version, so the default stands.
  EXPECT_EQ(facts.version, "1.0.0");
  EXPECT_EQ(facts.platform, RuntimePlatform::OSXEditor);
  // Both flags follow from the platform name here, because the JSON sets neither.
  EXPECT_TRUE(facts.isEditor);
  EXPECT_FALSE(facts.isMobilePlatform);
  EXPECT_EQ(facts.systemLanguage, SystemLanguage::ChineseSimplified);
  EXPECT_EQ(facts.internetReachability, NetworkReachability::NotReachable);
  EXPECT_EQ(facts.screenWidth, 640);
  EXPECT_EQ(facts.layers[2], "Ground");
  // Only three layers were given, yet index 5 can be read: the table is filled up with empty
  // names.
  EXPECT_EQ(facts.layers[5], "");

  // An explicit flag wins over the platform's.
  const auto mobileEditor =
      Application::ParseFacts(R"({"identifier":"a.b","platform":"WindowsEditor","isMobilePlatform":true})",
                              root_ / "game", root_ / "data");
  EXPECT_TRUE(mobileEditor.isEditor);
  EXPECT_TRUE(mobileEditor.isMobilePlatform);

  // The static getters see parsed facts only once they are installed.
  Application::SetFacts(facts);
  EXPECT_EQ(Application::Key("A"), "1");
  Application::Reset();
  EXPECT_EQ(Application::identifier(), "com.mellowfen.roadnest");
  EXPECT_FALSE(Application::Key("A").has_value());
}

TEST_F(ApplicationTest, SettingsAreEmptyUnlessTheFileSetsThem) {
  const auto plain = Application::ParseFacts(R"({"identifier":"a.b"})", root_ / "game", root_ / "data");
  // The known settings are present by name even when the file has no "settings" object; their
  // values are just empty.
  EXPECT_EQ(plain.settings.size(), 4u);
  for (const auto& [name, value] : plain.settings) EXPECT_EQ(value, "") << name;

  const auto set = Application::ParseFacts(
      R"({"identifier":"a.b","settings":{"GEO_IP_HOST":"127.0.0.1:8080","EXTRA":"x"}})", root_ / "game",
      root_ / "data");
  // The file's settings are merged over the known names: the one it gives changes, the one it
  // leaves out stays empty, and an extra name is kept.
  Application::SetFacts(set);
  EXPECT_EQ(Application::Setting("GEO_IP_HOST"), "127.0.0.1:8080");
  EXPECT_EQ(Application::Setting("HOT_UPDATE_CONFIG_HOST"), "");
  EXPECT_EQ(Application::Setting("EXTRA"), "x");
  EXPECT_EQ(Application::Setting("UNKNOWN"), "");
  Application::Reset();
  EXPECT_EQ(Application::Setting("GEO_IP_HOST"), "");
}

TEST_F(ApplicationTest, DocumentedExamplesLoad) {
  const char* source = std::getenv("ROADNEST_SOURCE_DIR");
  std::ifstream in(fs::path(source ? source : ".") / "docs" / "app-json.md");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int examples = 0;
  for (size_t at = text.find("```json\n"); at != std::string::npos; at = text.find("```json\n", at)) {
    // The opening fence, with its newline, is 8 characters long, so a fence found at 100 has its
    // JSON starting at 108.
    at += 8;
    size_t end = text.find("```", at);
    // This has to stop the test: with npos, end + 3 would wrap around to 2 and the search would
    // start over from the top of the text without end.
    ASSERT_NE(end, std::string::npos);
    EXPECT_NO_THROW(Application::ParseFacts(text.substr(at, end - at), root_ / "game", root_ / "data"));
    ++examples;
    at = end + 3;
  }
  // An unreadable document gives an empty text and no loop pass, which would otherwise count as
  // success.
  EXPECT_GE(examples, 1);
}

TEST_F(ApplicationTest, DefaultPersistentPathIsUnderBuildData) {
  // With no data folder passed, the path is built from the working directory and the identifier.
  // That is also why an identifier such as "../escape" has to be refused.
  const auto facts = Application::ParseFacts(R"({"identifier":"com.example.y"})", root_ / "game");
  EXPECT_EQ(facts.persistentDataPath, (fs::absolute("build/data/com.example.y")).lexically_normal().string());
}

TEST_F(ApplicationTest, RejectsMalformedFiles) {
  const char* cases[] = {
      "not json",
      "[]",
      R"({})",
      R"({"identifier":5})",
      R"({"identifier":"../escape"})",
      R"({"identifier":"a.b","platform":"Amiga"})",
      R"({"identifier":"a.b","keys":{"M_KEY":12}})",
      R"({"identifier":"a.b","keys":[]})",
      R"({"identifier":"a.b","settings":[]})",
      R"({"identifier":"a.b","settings":{"GEO_IP_HOST":1}})",
      R"({"identifier":"a.b","scenes":"Main"})",
      R"({"identifier":"a.b","screen":{"width":0,"height":10}})",
      R"({"identifier":"a.b","layers":[1]})",
      R"({"identifier":"a.b","screen":{"width":1e400,"height":10}})",
  };
  // A failing case prints its own JSON, since the loop gives all of them the same source position.
  for (const char* text : cases) {
    EXPECT_THROW(Application::ParseFacts(text, root_ / "game", root_ / "data"), FormatError) << text;
  }
  // The brackets balance, so this is well-formed JSON nested 100,000 levels deep. It has to end in
  // a FormatError, not in an exhausted stack.
  std::string deep =
      R"({"identifier":"a.b","x":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  EXPECT_THROW(Application::ParseFacts(deep, root_ / "game", root_ / "data"), FormatError);
}

TEST_F(ApplicationTest, PersistentDataNeverInsideTheGameFolder) {
  // The JSON is fine and the caller's path is at fault, hence ArgumentError. Both a folder below
  // the game folder and the game folder itself are refused.
  EXPECT_THROW(Application::ParseFacts(R"({"identifier":"a.b"})", root_ / "game", root_ / "game" / "data"),
               ArgumentError);
  EXPECT_THROW(Application::ParseFacts(R"({"identifier":"a.b"})", root_ / "game", root_ / "game"),
               ArgumentError);
  // A sibling whose name starts like the game folder is fine.
  EXPECT_NO_THROW(Application::ParseFacts(R"({"identifier":"a.b"})", root_ / "game", root_ / "game2"));
}

TEST_F(ApplicationTest, MissingFileIsAnIOError) {
  EXPECT_THROW(Application::LoadFacts(root_ / "nowhere"), IOError);
}

TEST_F(ApplicationTest, QuitIsRecordedUntilCleared) {
  EXPECT_FALSE(Application::QuitRequested().has_value());
  // Quit only records the exit code; the process carries on, so the test can read the code back.
  Application::Quit(3);
  EXPECT_EQ(Application::QuitRequested(), 3);
  Application::Reset();
  EXPECT_FALSE(Application::QuitRequested().has_value());
}

TEST_F(ApplicationTest, NamesRoundTrip) {
  for (auto p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::tvOS}) {
    EXPECT_EQ(ParseRuntimePlatform(RuntimePlatformName(p)), p);
  }
  EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(SystemLanguage::Hindi)), SystemLanguage::Hindi);
  // The number itself is pinned, so reordering the enum would fail here.
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(Application::LayerToName(-1), "");
  EXPECT_EQ(Application::LayerToName(32), "");
  // Unused layers have empty names, so a plain search for "" could return the first unused slot;
  // the answer has to be -1.
  EXPECT_EQ(Application::NameToLayer(""), -1);
}

}  // namespace
}  // namespace Engine
