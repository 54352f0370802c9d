/*
 * Follows language tables from an enciphered file to the texts, fonts and titles that show them.
 * The fixtures write resources into the test's game folder, choose a language and then do a lookup
 * or load a scene from JSON. LocalizationRead keeps its state in statics, so the fixture resets it
 * before and after a test, and a test that wants a second table loaded after a successful lookup
 * has to call Reset itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "host/host_test_fixture.h"
#include "host/language_data.h"
#include "host/localization_manager.h"
#include "host/localization_read.h"
#include "host/localized_text.h"
#include "host/register_content.h"
#include "persistence/save_helper.h"
#include "platform/engine/errors.h"
#include "platform/engine/scene_manager.h"
#include "platform/sdk/customer_support_sdk.h"
#include "platform/ui/text_component.h"
#include "services/ai_help.h"

namespace {

using Engine::LogType;
using Engine::SystemLanguage;
using Template::LocalizationRead;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class LocalizationTest : public HostTesting::HostTest {
 protected:
  // The facts are copied, changed and set back whole, so the other facts survive. LocalizationRead
  // passes no key when it loads a table, so the facts must hold the one WriteTable encrypts with.
  // RegisterContent makes the component types known to the scenes loaded from JSON.
  LocalizationTest() {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.keys["M_KEY"] = kKey;
    Engine::Application::SetFacts(facts);
    LocalizationRead::Reset();
    RegisterContent(world.registry());
  }
  ~LocalizationTest() override { LocalizationRead::Reset(); }

  void WriteTable(const std::string& code, const nlohmann::json& table) {
    HostTesting::WriteFile(game / "Resources/Localization" / (code + ".txt"),
                           Template::SaveHelper::RijndaelEncrypt(table.dump(), kKey));
    // Drops an asset loaded earlier, so the next load reads the new file.
    Engine::Resources::UnloadUnusedAssets();
  }
  void SetSystemLanguage(SystemLanguage language) {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.systemLanguage = language;
    Engine::Application::SetFacts(facts);
  }
};

TEST_F(LocalizationTest, EachSystemLanguageHasItsCodeAndTheEditorChoiceWins) {
  // Chinese and Korean have no entry in the default list and get "EN" from the final fallback,
  // while Unknown gets it from an entry of its own.
  const std::pair<SystemLanguage, const char*> cases[] = {
      {SystemLanguage::ChineseSimplified, "CN"},
      {SystemLanguage::ChineseTraditional, "CT"},
      {SystemLanguage::English, "EN"},
      {SystemLanguage::French, "FR"},
      {SystemLanguage::German, "DE"},
      {SystemLanguage::Italian, "IT"},
      {SystemLanguage::Japanese, "JA"},
      {SystemLanguage::Russian, "RU"},
      {SystemLanguage::Spanish, "ES"},
      {SystemLanguage::Portuguese, "PT"},
      {SystemLanguage::Indonesian, "ID"},
      {SystemLanguage::Turkish, "TR"},
      {SystemLanguage::Thai, "TH"},
      {SystemLanguage::Unknown, "EN"},
      {SystemLanguage::Chinese, "EN"},
      {SystemLanguage::Korean, "EN"},
  };
  for (const auto& [language, code] : cases) {
    SetSystemLanguage(language);
    LocalizationRead::languageInEditor = -1;
    EXPECT_EQ(LocalizationRead::GetLanguage(), code) << Engine::SystemLanguageName(language);
    LocalizationRead::languageInEditor = static_cast<int>(language);
    // The system language moves to Russian after the editor choice is set, so if the choice were
    // ignored, the cases other than Russian would show "RU".
    SetSystemLanguage(SystemLanguage::Russian);
    EXPECT_EQ(LocalizationRead::GetLanguage(), code) << "editor " << Engine::SystemLanguageName(language);
  }
}

TEST_F(LocalizationTest, TheTableOfTheLanguageLoadsOnceWithEnglishAsTheFallback) {
  WriteTable("EN", {{"type", "EN"}, {"dataKeys", {"Hello", "Support"}}, {"dataValues", {"Hello", "Help"}}});
  // Two keys but one value: min(2, 1) = 1 pair is built, so "Only" is dropped and reads as
  // undefined.
  WriteTable("CN", {{"type", "CN"}, {"dataKeys", {"Hello", "Only"}}, {"dataValues", {"你好"}}});
  SetSystemLanguage(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(LocalizationRead::GetText("Hello"), "你好");
  EXPECT_EQ(LocalizationRead::GetText("Only"), "[NoDefine]Only")
      << "the longer key list pairs up to the shorter";
  EXPECT_EQ(LocalizationRead::GetData().size(), 1u);
  EXPECT_TRUE(world.log().Contains(LogType::Log, "language: CN, tempAsset=CN"));
  // Loaded once: a change of language shows at the next start.
  SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(LocalizationRead::GetText("Hello"), "你好");

  LocalizationRead::Reset();
  SetSystemLanguage(SystemLanguage::French);
  // There is no FR file, so the text comes from the EN table.
  EXPECT_EQ(LocalizationRead::GetText("Support"), "Help");
  EXPECT_TRUE(world.log().Contains(LogType::Log, "language: FR, tempAsset="));
}

TEST_F(LocalizationTest, WithoutAnyTableEveryLookupIsUndefined) {
  EXPECT_EQ(LocalizationRead::GetText("Support"), "[NoDefine]Support");
  EXPECT_TRUE(world.log().Contains(LogType::Error, "未检测到语言配置文件"));
  EXPECT_TRUE(LocalizationRead::GetData().empty());
}

TEST_F(LocalizationTest, ABrokenTableRaisesFromEveryLookupUntilItLoads) {
  // The third pair repeats "a". The lookup asks for "b", which occurs once, to show that a
  // repeated key rejects the whole table and not just its own entry.
  WriteTable("EN", {{"type", "EN"}, {"dataKeys", {"a", "b", "a"}}, {"dataValues", {"1", "2", "3"}}});
  try {
    LocalizationRead::GetText("b");
    FAIL() << "a repeated key must fail the load";
  } catch (const Engine::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("\"a\""), std::string::npos) << e.what();
  }
  HostTesting::WriteFile(game / "Resources/Localization/EN.txt", "not a cipher text");
  Engine::Resources::UnloadUnusedAssets();
  // HostError is caught as the common base, so the test does not fix which error an undecipherable
  // file raises.
  EXPECT_THROW(LocalizationRead::GetText("b"), Engine::HostError);
  // This one deciphers and is valid JSON, but a list instead of an object with the table's fields.
  HostTesting::WriteFile(game / "Resources/Localization/EN.txt",
                         Template::SaveHelper::RijndaelEncrypt("[1, 2]", kKey));
  Engine::Resources::UnloadUnusedAssets();
  EXPECT_THROW(LocalizationRead::GetData(), Engine::FormatError);
  // No Reset is needed here: the failed loads left the table unloaded, so the next lookup reads
  // the repaired file.
  WriteTable("EN", {{"type", "EN"}, {"dataKeys", {"b"}}, {"dataValues", {"2"}}});
  EXPECT_EQ(LocalizationRead::GetText("b"), "2");
}

TEST_F(LocalizationTest, MultilineTextTurnsEscapesIntoBreaksAndTabs) {
  // In "esc" the stored text has a backslash followed by a letter, in "real" an actual line break.
  // JSON escaping keeps the two apart in the file.
  WriteTable("EN", {{"type", "EN"},
                    {"dataKeys", {"esc", "real", "slash"}},
                    {"dataValues", {"a\\nb\\tc", "x\ny", "back\\\\n"}}});
  EXPECT_EQ(LocalizationRead::GetMultilineText("esc"), "a\nb\tc");
  EXPECT_EQ(LocalizationRead::GetMultilineText("real"), "x\ny");
  // GetText leaves the escapes as they are stored; only GetMultilineText converts them.
  EXPECT_EQ(LocalizationRead::GetText("esc"), "a\\nb\\tc");
  EXPECT_EQ(LocalizationRead::GetMultilineText("none"), "[NoDefine]none");
  EXPECT_EQ(LocalizationRead::GetWinSavePath("EN"),
            game.string() + "/_GameAssets/Resources/Localization/EN.txt");
}

TEST(LanguageDataTest, ListsAndTextFormRoundTrip) {
  Template::LanguageData data;
  data.type = "EN";
  // "b" goes in before "a", so the checks below would notice a dictionary that sorted its keys.
  data.data.Set("b", "2");
  data.data.Set("a", "1");
  data.OnBeforeSerialize();
  EXPECT_EQ(data.dataKeys, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(data.dataValues, (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(data.ToString(), "Type:EN\nKey:[b] ==> Value:[2]\nKey:[a] ==> Value:[1]");
  // Three keys now face two values, so min(3, 2) = 2 pairs are rebuilt and "c" is left out.
  data.dataKeys.push_back("c");
  data.OnAfterDeserialize();
  EXPECT_EQ(data.data.size(), 2u);
}

class LocalFontTest : public LocalizationTest {
 protected:
  LocalFontTest() {
    // The length is given because the bytes begin with a zero: built from the literal alone, the
    // string would be empty. The eight bytes are the two control bytes and "CNFONT".
    HostTesting::WriteFile(game / "Resources/Fonts/CN.ttf", std::string("\0\1CNFONT", 8));
    HostTesting::WriteFile(game / "Resources/Fonts/EN.otf", "ENFONT");
  }
  // Steps one frame before the search, and returns nullptr both when no object is called "Label"
  // and when that object has no text component.
  Engine::TextComponent* LoadScene(const nlohmann::json& scene) {
    Engine::SceneManager::LoadSceneFromJson(scene, "Fonts");
    world.Step();
    auto* object = Engine::GameObject::Find("Label");
    return object ? object->GetComponent<Engine::TextComponent>() : nullptr;
  }
  // "CN" is listed twice with different fonts, so a search that took the last match would put the
  // EN font on the label.
  static nlohmann::json Manager() {
    return {{"name", "Localization"},
            {"components",
             {{{"type", "Template.LocalizationManager"},
               {"fields",
                {{"LocalFontConfigs",
                  {{{"Language", "EN"}, {"Font", {{"asset", "Fonts/EN"}}}},
                   {{"Language", "CN"}, {"Font", {{"asset", "Fonts/CN"}}}},
                   {{"Language", "CN"}, {"Font", {{"asset", "Fonts/EN"}}}}}}}}}}}};
  }
  // The text component is at index 0 and the given component at index 1; tests below change the
  // JSON through these indexes.
  static nlohmann::json Label(const char* component) {
    return {
        {"name", "Label"},
        {"components", {{{"type", "Engine.Text"}, {"fields", {{"text", "plain"}}}}, {{"type", component}}}}};
  }
};

TEST_F(LocalFontTest, TheFirstMatchingFontGoesOnTheText) {
  SetSystemLanguage(SystemLanguage::ChineseSimplified);
  auto* text = LoadScene({{"objects", {Manager(), Label("Template.LocalFont")}}});
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->font, nullptr);
  EXPECT_EQ(text->font->name(), "CN");
  EXPECT_EQ(text->font->bytes(), std::string("\0\1CNFONT", 8));
  EXPECT_EQ(text->text, "plain");
}

TEST_F(LocalFontTest, NoMatchOrNoManagerSetsNoFont) {
  // German has the code "DE", which the manager's list lacks. Fonts have no fallback to "EN",
  // unlike the tables, so the text is left without one.
  SetSystemLanguage(SystemLanguage::German);
  auto* text = LoadScene({{"objects", {Manager(), Label("Template.LocalFont")}}});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->font, nullptr);
  auto* manager = Template::LocalizationManager::instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->initialized()) << "the choice is made also without a match";

  // This scene has no manager: the lookup of the instance logs the error, and LocalFont returns
  // before it touches the font.
  text = LoadScene({{"objects", {Label("Template.LocalFont")}}});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->font, nullptr);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Cannot find singleton instance of LocalizationManager"));
}

TEST_F(LocalFontTest, StaticTextsTakeTheirKeyAndObjectsWithoutATextLogIt) {
  WriteTable("EN", {{"type", "EN"}, {"dataKeys", {"Title"}}, {"dataValues", {"Roadnest"}}});
  nlohmann::json label = Label("Template.StaticLocalizedText");
  label["components"][1]["fields"] = {{"LocalKey", "Title"}};
  auto* text = LoadScene(
      {{"objects",
        {Manager(),
         label,
         {{"name", "Bare"},
          {"components", {{{"type", "Template.StaticLocalizedText"}}, {{"type", "Template.LocalFont"}}}}}}}});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Roadnest");
  EXPECT_EQ(world.log().Count(LogType::Error), 2u)
      << ::testing::PrintToString(world.log().Texts(LogType::Error));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "missing on Bare"));
}

TEST_F(LocalFontTest, TheEditorLanguageSettingPicksTheTable) {
  LoadScene({{"objects",
              {{{"name", "Lang"},
                {"components",
                 {{{"type", "LanguageSettingInEditor"}, {"fields", {{"language", "Japanese"}}}}}}}}}});
  EXPECT_EQ(LocalizationRead::languageInEditor, static_cast<int>(SystemLanguage::Japanese));
  EXPECT_EQ(LocalizationRead::GetLanguage(), "JA");
  // Cleared so that the value checked next must come from the second scene. Its component has no
  // fields and therefore stores its default language, Chinese.
  LocalizationRead::languageInEditor = -1;
  LoadScene({{"objects", {{{"name", "Lang"}, {"components", {{{"type", "LanguageSettingInEditor"}}}}}}}});
  EXPECT_EQ(LocalizationRead::languageInEditor, static_cast<int>(SystemLanguage::Chinese));
}

TEST_F(LocalFontTest, AFontFieldThatNamesNoFontIsAnError) {
  nlohmann::json label = Label("Engine.Text");
  // Label put a second Engine.Text at index 1; it is removed so that the object has a single text
  // component.
  label["components"].erase(1);
  // Well formed, but no font exists at the path; the next case names an existing font in the wrong
  // form, a bare string. Both are expected as logged errors that name the field, not as exceptions
  // from the load.
  label["components"][0]["fields"]["font"] = {{"asset", "Fonts/Missing"}};
  LoadScene({{"objects", {label}}});
  EXPECT_TRUE(world.log().Contains(LogType::Error,
                                   "scene Fonts: Label.font: No font at the resource path Fonts/Missing"));
  label["components"][0]["fields"]["font"] = "Fonts/CN";
  LoadScene({{"objects", {label}}});
  EXPECT_TRUE(world.log().Contains(LogType::Error,
                                   "Label.font: A font is written as {\"asset\": \"<resource path>\"}"));
  // The same label with the right form and an existing path gets its font, so the errors above
  // came from the field's value alone.
  label["components"][0]["fields"]["font"] = {{"asset", "Fonts/CN"}};
  auto* text = LoadScene({{"objects", {label}}});
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->font, nullptr);
  EXPECT_EQ(text->font->path(), "Fonts/CN");
}

}  // namespace

// The support screen's title comes through the slot the host fills at registration.
TEST_F(LocalizationTest, TheSupportScreenTitleIsTheMultilineTextOfSupport) {
  // With no table written yet, this call settles on an empty one and shows the undefined form of
  // the key. That result is kept, so the Reset below is needed before the second call can see the
  // new file.
  Template::AIHelp::showOperation();
  WriteTable("EN", {{"type", "EN"}, {"dataKeys", {"Support"}}, {"dataValues", {"Ask us\\nanything"}}});
  LocalizationRead::Reset();
  Template::AIHelp::showOperation();
  const auto titles = Engine::CustomerSupportSdk::Calls("SetConversationTitle");
  // The SDK's record covers both calls in order: the undefined key first, then the text with its
  // backslash-n turned into a line break.
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0].args, std::vector<std::string>{"s:[NoDefine]Support"});
  EXPECT_EQ(titles[1].args, std::vector<std::string>{"s:Ask us\nanything"});
  EXPECT_EQ(Engine::CustomerSupportSdk::Calls("ShowOperation").size(), 2u);
}
