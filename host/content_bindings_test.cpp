/*
 * Runs small scripts against the content bindings and compares what they return or change in the
 * host. The fixture fills a registry with the engine's and the content's members and builds a
 * script engine from it, on top of a test world that supplies the clock and a data folder.
 * Variables a script declares live on in the engine, so later calls in one test build on earlier
 * ones. Tests that touch static state, such as the language table or the player prefs, clear it
 * again at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/localization_read.h"
#include "host/register_content.h"
#include "host/user_category_manager.h"
#include "persistence/save_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/text_component.h"

namespace {

class ContentBindingsTest : public ::testing::Test {
 protected:
  ContentBindingsTest() {
    Engine::RegisterEngineBindings(registry);
    RegisterContentBindings(registry);
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  }
  // The result is the value of the script's last expression, which is why setup scripts end in ";
  // 0" and are read as an int.
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }
  // The stream is a temporary that closes at the end of its statement, so the bytes are written
  // before a script opens the file. The path uses forward slashes and can stand in a script string
  // without escapes. The folder must already exist.
  std::string Write(const std::string& name, std::string_view bytes) {
    auto path = world.dataFolder() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.generic_string();
  }

  // Members are destroyed in reverse order, so the engine goes before the registry it was built
  // from and the world whose clock it reads.
  Engine::TestWorld world;
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(ContentBindingsTest, ScriptsReadACsvTableAndSeeItsMessagesAsErrors) {
  // The "#c" line is no row, which leaves three rows of two columns. The quoted name spans two
  // lines, and its line break comes back as CR LF.
  const std::string file = Write("t.csv", "#c\nid,name\n1,\"Big\nVan\"\n2,Bus\n");
  Eval<int>("var t = new host.Template.CSVLoader(); t.ReadUTF8File('" + file + "'); 0");
  EXPECT_EQ(
      Eval<std::string>("[t.GetRows(), t.GetCols(), t.GetValueAt(1, 1), t.GetFirstIndexAtCol('2', 0),"
                        " t.GetIndexsAtRow('name', 0).join('+'), t.GetIndexsAtCol('x', 0).length].join('|')"),
      "3|2|Big\r\nVan|2|1|0");
  // Gives "true:" and the message if the call throws a real script Error, or "none" if it returns.
  auto errorOf = [&](const std::string& call) {
    return Eval<std::string>(
        "(function () { try { " + call +
        "; return 'none'; } catch (e) { return (e instanceof Error) + ':' + e.message; } })()");
  };
  // The table has rows 0 to 2 and columns 0 to 1, so row 3 and column 2 are the first indexes past
  // the end.
  EXPECT_EQ(errorOf("t.GetValueAt(0, 3)"), "true:参数错误：row大于最大列");
  EXPECT_EQ(errorOf("t.GetFirstIndexAtRow('x', 3)"), "true:参数错误：cow大于最大列");
  EXPECT_EQ(errorOf("t.GetIndexsAtCol('x', 2)"), "true:参数错误：col大于最大行");
  EXPECT_EQ(errorOf("new host.Template.CSVLoader().GetRows()"), "true:table尚未初始化,请检查是否成功读取");
  EXPECT_EQ(errorOf("t.GetValueAt(-1, 0)").substr(0, 5), "true:");
  EXPECT_EQ(errorOf("t.ReadFile('" + file + "', 'NOPE')"), "true:Unknown text encoding: NOPE");
  EXPECT_EQ(errorOf("t.ReadGBKFile('/no/such/file.csv')"), "true:Cannot open the file /no/such/file.csv");
  // The two failed reads above left the table of the earlier read in place.
  EXPECT_EQ(Eval<int>("t.GetRows()"), 3);
}

TEST_F(ContentBindingsTest, ScriptsLookUpTextsAndChangeTheLanguageCodes) {
  Engine::ApplicationFacts facts;
  facts.keys["M_KEY"] = "0123456789abcdef0123456789abcdef";
  Engine::Application::SetFacts(facts);
  Engine::Resources::SetRoot(world.dataFolder());
  std::filesystem::create_directories(world.dataFolder() / "Resources/Localization");
  Write("Resources/Localization/FR.txt",
        Template::SaveHelper::RijndaelEncrypt(
            R"({"type":"FR","dataKeys":["Bonjour","Lignes"],"dataValues":["Salut","a\\nb"]})",
            "0123456789abcdef0123456789abcdef"));
  // Drops whatever was loaded before, so the lookups below start from the key and folder set here.
  Template::LocalizationRead::Reset();
  Eval<int>("var L = host.Template.LocalizationRead; var Lang = host.Engine.SystemLanguage; 0");
  EXPECT_EQ(Eval<int>("L.languageInEditor"), -1);
  // Thai has a code of its own. Korean has none in the table yet and falls back to EN, as does the
  // call without an argument.
  EXPECT_EQ(Eval<std::string>("L.GetLanguage(Lang.Thai) + L.GetLanguage(Lang.Korean) + L.GetLanguage()"),
            "THENEN");
  EXPECT_EQ(Eval<std::string>("L.SupportLanguages[Lang.ChineseTraditional]"), "CT");
  // Korean now maps to FR and is made the current language, so the texts come from FR.txt.
  Eval<int>(
      "var codes = L.SupportLanguages; codes[Lang.Korean] = 'FR'; L.SupportLanguages = codes;"
      "L.languageInEditor = Lang.Korean; 0");
  EXPECT_EQ(Eval<std::string>("L.GetLanguage()"), "FR");
  // The stored text holds a backslash and an n. GetMultilineText turns them into a line break,
  // while GetData below still shows the pair. A missing key comes back with a [NoDefine] prefix.
  EXPECT_EQ(
      Eval<std::string>("L.GetText('Bonjour') + '|' + L.GetMultilineText('Lignes') + '|' + L.GetText('x')"),
      "Salut|a\nb|[NoDefine]x");
  EXPECT_EQ(Eval<std::string>("JSON.stringify(L.GetData())"), R"({"Bonjour":"Salut","Lignes":"a\\nb"})");
  EXPECT_EQ(Eval<std::string>("try { L.SupportLanguages = {'x': 'EN'}; 'none' } catch (e) { e.message }"),
            "SupportLanguages: \"x\" is not a system language number");
  EXPECT_EQ(Eval<std::string>("var d = new host.Template.LanguageData(); d.type = 'T'; d.dataKeys = ['k'];"
                              "d.dataValues = ['v']; d.OnAfterDeserialize(); d.ToString() + '|' + d.data.k"),
            "Type:T\nKey:[k] ==> Value:[v]|v");
  Template::LocalizationRead::Reset();
  Engine::Application::Reset();
}

TEST_F(ContentBindingsTest, ScriptsSetTheTextOfATextComponent) {
  // The world has a registry of its own, separate from the fixture's script registry.
  RegisterContent(world.registry());
  Engine::GameObject* label = Engine::GameObject::Create("Label");
  auto* text = label->AddComponent<Engine::TextComponent>();
  Eval<int>("var t = host.Engine.GameObject.Find('Label').GetComponent('Engine.Text'); t.text = '你好'; 0");
  EXPECT_EQ(text->text, "你好");
  EXPECT_TRUE(Eval<bool>("t.font === null"));
  // A text is a graphic: colour and raycast target, and its rich-text switch.
  Eval<int>(
      "t.color = new host.Engine.Color(1, 0, 0, 0.5); t.raycastTarget = false; t.supportRichText = false; 0");
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  EXPECT_FALSE(text->raycastTarget);
  EXPECT_FALSE(text->supportRichText);
}

TEST_F(ContentBindingsTest, ScriptsReportVideosAndReadTheCategory) {
  RegisterContent(world.registry());
  // Counts saved by an earlier run would change the totals; the call at the end keeps this test's
  // counts from the next one.
  Engine::PlayerPrefs::DeleteAll();
  Engine::GameObject* object = Engine::GameObject::Create("Users");
  object->AddComponent<Template::UserCategoryManager>();
  // Two videos give a count of 2, and the purchase puts the user in category 1, Iap. 9 is no
  // category and reads as Unknown.
  EXPECT_EQ(Eval<std::string>("var U = host.Template.UserCategoryManager; var m = U.instantiate;"
                              "m.AddAdCount(); m.AddAdCount(); m.HaveBeenIap();"
                              "[U.blankUser, U.iapUser, U.adUser, U.noAdUser, m.totalRewardVideoWatched,"
                              " U.GetUserCategoryStr(m.userCategory), U.GetUserCategoryStr(9)].join(',')"),
            "0,1,2,3,2,Iap,Unknown");
  Eval<int>("m.OnCloseFullScreenPanel(); U.instantiate = null; 0");
  EXPECT_TRUE(Eval<bool>("U.instantiate === null"));
  Engine::PlayerPrefs::DeleteAll();
}

}  // namespace
