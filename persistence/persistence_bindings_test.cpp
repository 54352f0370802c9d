/*
 * Runs small scripts against the registered members and compares what they return, or what they
 * leave in the host's preference store, with expected texts and numbers. The fixture fills a
 * registry, builds an engine from it and defines short global names, which the scripts of each
 * test then rely on. Globals made by one evaluation stay available to later ones in the same test,
 * so the order of the calls within a test matters. Failures are checked by catching the exception
 * inside the script, which shows that host errors arrive there as script errors.
 */
#include "persistence/persistence_bindings.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "persistence/orvo_prefs.h"
#include "persistence/persistence_fixture.h"
#include "persistence/save_helper.h"
#include "platform/engine/playable_asset.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/resources.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"

namespace Orvo::Testing {
namespace {

class PersistenceBindingsTest : public PersistenceTest {
 protected:
  // The order counts: the base fixture prepares its state first, and both sets of bindings must be
  // in the registry before the engine is made from it.
  void SetUp() override {
    PersistenceTest::SetUp();
    Engine::RegisterEngineBindings(registry);
    RegisterPersistenceBindings(registry);
    engine = Engine::MakeTestScriptEngine(registry, [] { return 0.0; });
    // Declared with var at the top level, so the names are globals that later evaluations can see.
    engine->Eval("var P = host.Orvo.OrvoPrefs, C = host.Orvo.OrvoCrypto, E = host.Engine;", "setup");
  }
  void TearDown() override {
    // The engine goes first, while the registry and the base fixture's state still exist.
    engine.reset();
    PersistenceTest::TearDown();
  }
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }
  std::string Text(const std::string& code) { return Eval<std::string>(code); }
  // The value of the last statement run is the result of the script: the literal 'no error' when
  // the code passes, the message when it throws. A test can therefore look for a part of the
  // message or just for anything other than 'no error'.
  std::string ErrorOf(const std::string& code) {
    return Text("try { " + code + "; 'no error' } catch (e) { e.message }");
  }

  // Declared before the engine, so that it is also destroyed after it.
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(PersistenceBindingsTest, ScriptsSetAndGetPlainAndEncryptedPrefs) {
  engine->Eval(
      "P.SetInt('coins', 5); P.SetInt('gems', 7, true); P.SetString('name', '路边 🚚');"
      "P.SetFloat('speed', 1.5, true); P.SetBool('sound', true); P.SetLong('big', 4000000000, true);",
      "test");
  // A plain entry is stored under the script's own key, so the host can read it directly.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("coins"), 5);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("name"), "路边 🚚");
  // An encrypted entry is stored under a derived key. That is why the plain and the encrypted
  // lookup of 'gems' in the table below disagree.
  EXPECT_TRUE(Engine::PlayerPrefs::HasKey(OrvoPrefs::EncryptedKey("gems")));
  struct Case {
    const char* expr;
    const char* text;
  };
  // The row for 'sound' shows that a boolean is stored as the integer 1. The one for 'big' uses
  // 4000000000, which is above the 32-bit limit of 2147483647.
  const Case cases[] = {
      {"P.GetInt('coins')", "5"},
      {"P.GetInt('gems')", "0"},  // stored encrypted, read plain
      {"P.GetInt('gems', -1, true)", "7"},
      {"P.HasKey('gems') + ',' + P.HasKey('gems', true)", "false,true"},
      {"P.GetString('name')", "路边 🚚"},
      {"P.GetString('none', 'fallback')", "fallback"},
      {"P.GetFloat('speed', 0, true)", "1.5"},
      {"P.GetInt('sound')", "1"},
      {"P.GetLong('big', 0, true)", "4000000000"},
      {"P.GetInt('missing', 9)", "9"},
  };
  // String() brings numbers, booleans and texts to one form, so a single table can hold them all.
  for (const auto& c : cases) EXPECT_EQ(Text(std::string("String(") + c.expr + ")"), c.text) << c.expr;

  // A float entry read as an int drops the wrong tag length and fails for the script.
  EXPECT_NE(ErrorOf("P.GetInt('speed', 0, true)"), "no error");
  engine->Eval("P.DeleteKey('gems', true)", "test");
  EXPECT_FALSE(Eval<bool>("P.HasKey('gems', true)"));
}

TEST_F(PersistenceBindingsTest, CompositeEnumDateAndSpanPrefs) {
  engine->Eval(
      "P.SetColor('tint', new E.Color(1, 0.5, 0.25, 1));"
      "P.SetBounds('box', new E.Bounds(new E.Vector3(1, 2, 3), new E.Vector3(1, 1, 1)), true);"
      "P.SetString('bad', '1,2,3');",
      "test");
  EXPECT_EQ(Engine::PlayerPrefs::GetString("tint"), "1,0.5,0.25,1");
  EXPECT_EQ(Text("var c = P.GetColor('tint'); [c.r, c.g, c.b, c.a].join()"), "1,0.5,0.25,1");
  // The second argument of Bounds is the full size, so a size of 1 gives extents of 0.5.
  EXPECT_EQ(Text("var b = P.GetBounds('box', true); [b.center.z, b.extents.x].join()"), "3,0.5");
  EXPECT_EQ(Text("var d = P.GetVector2('none', new E.Vector2(4, 5)); [d.x, d.y].join()"), "4,5");
  // A wrong part count gives the zero value, not the default.
  EXPECT_EQ(Text("var z = P.GetColor('bad', new E.Color(1, 1, 1, 1)); [z.r, z.a].join()"), "0,0");
  EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "Invalid color string: 1,2,3"));

  engine->Eval(
      "var Mode = { Walk: 0, Drive: 3, 0: 'Walk', 3: 'Drive' }; P.SetEnum('mode', Mode, Mode.Drive);",
      "test");
  // The member's name is stored, not its number, so the entry still fits if the enumeration is
  // renumbered.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("mode"), "Drive");
  // The stored 'Drive' is looked up in Mode again and gives 3, not the default of 0.
  EXPECT_EQ(Eval<int>("P.GetEnum('mode', Mode, Mode.Walk)"), 3);
  EXPECT_EQ(Eval<int>("P.GetEnum('unset', Mode, Mode.Walk)"), 0);
  engine->Eval("P.SetString('mode', 'Fly')", "test");
  // A stored name that the enumeration lacks is an error; the default is only for a missing key.
  EXPECT_NE(ErrorOf("P.GetEnum('mode', Mode, 0)"), "no error");

  engine->Eval(
      "P.SetDateTime('day', '2024-05-01T08:30:00.0000000Z', true); P.SetTimeSpan('wait', '1.02:03:04')",
      "test");
  // Passing undefined selects the default for that argument, which makes it possible to give
  // encrypt alone.
  EXPECT_EQ(Text("P.GetDateTime('day', undefined, true)"), "2024-05-01T08:30:00.0000000Z");
  // The entry was written encrypted, so the plain lookup finds nothing and returns the default
  // date. That one has no trailing Z, unlike the stored universal time.
  EXPECT_EQ(Text("P.GetDateTime('day')"), "0001-01-01T00:00:00.0000000");
  EXPECT_EQ(Text("P.GetTimeSpan('wait')"), "1.02:03:04");
  // The entry is plain, so the encrypted lookup misses it and the five seconds given as default
  // come back.
  EXPECT_EQ(Text("P.GetTimeSpan('wait', '00:00:05', true)"), "00:00:05");
  // A script Date is universal time.
  engine->Eval("P.SetDateTime('epoch', new Date(Date.UTC(2020, 0, 2, 3, 4, 5)))", "test");
  // Months count from 0 in Date.UTC, so the 0 in the script is January.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("epoch"), "2020-01-02T03:04:05.0000000Z");
  EXPECT_NE(ErrorOf("P.SetDateTime('day', 'not a date')"), "no error");
}

TEST_F(PersistenceBindingsTest, CryptoHelpersFromScripts) {
  EXPECT_EQ(Text("C.MD5('')"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Text("C.MD5([97, 98, 99])"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Text("C.defaultPassword"), kDefaultPassword);
  EXPECT_EQ(Eval<int>("C.DecryptInt(C.EncryptInt(5))"), 5);
  // Even an empty text yields one full cipher block: 16 bytes take 24 characters in base64.
  EXPECT_EQ(Eval<int>("C.EncryptString('').length"), 24);
  EXPECT_EQ(
      Text("var v = C.DecryptVector3(C.EncryptVector3(new E.Vector3(1, 2.5, -3))); [v.x, v.y, v.z].join()"),
      "1,2.5,-3");
  // A transform made from a password serves the typed operations too.
  EXPECT_EQ(Text("var enc = C.CreateAESEncryptor('pw'), dec = C.CreateAESDecryptor('pw');"
                 "C.DecryptString(C.EncryptString('hello', enc), dec)"),
            std::string("hello") + std::string(11, '\0'));
  EXPECT_DOUBLE_EQ(
      Eval<double>("C.DecryptDouble(C.EncryptDouble(0.1, C.defaultEncryptor), C.defaultDecryptor)"), 0.1);
  // An explicit null counts as a second argument, so it is refused and the default encryptor is
  // not used in its place.
  EXPECT_NE(ErrorOf("C.EncryptInt(1, null)").find("encryptor"), std::string::npos);
  EXPECT_NE(ErrorOf("C.DecryptInt('***')"), "no error");

  EXPECT_EQ(Text("C.ReverseString('abcde')"), "badce");
  EXPECT_EQ(Text("var cs = ['a', 'b', 'c']; C.ReverseChars(cs); cs.join('')"), "bac");
  // Checks identity as well as content: the result has to be the very array passed in. 1, 2 and 3
  // combined with 1 give 0, 3 and 2.
  EXPECT_EQ(Text("var bs = [1, 2, 3]; var same = C.XOR(bs, [1]) === bs; same + ':' + bs.join()"),
            "true:0,3,2");
  EXPECT_EQ(Text("C.DecryptByB64XOR(C.EncryptByB64XOR('road', 'k'), 'k')"), "road");
  // Sixteen characters fill a block exactly, so the comparison does not depend on how a shorter
  // text would be filled.
  EXPECT_EQ(Text("C.DecryptByAES(C.EncryptByAES('0123456789abcdef'))"), "0123456789abcdef");
  EXPECT_EQ(Text("C.SHA256('x')"), Text("C.SHA256('x', C.defaultPassword)"));
}

TEST_F(PersistenceBindingsTest, SaveFilesRoundTripScriptRecords) {
  std::string path = (folder() / "saves" / "progress.dat").string();
  // JSON.stringify turns the path into a quoted literal that can be pasted into the next script.
  engine->Eval("var path = " + Text("JSON.stringify('" + path + "')") + ";", "test");
  engine->Eval(
      "function Progress() { this.level = 1; this.name = ''; this.bonus = 3; }"
      "host.Template.SaveHelper.SaveData(path, { level: 4, name: 'Diner' });",
      "test");
  EXPECT_TRUE(Eval<bool>("host.Template.SaveHelper.IsFileExist(path)"));
  // The file has no bonus, so the 3 set by the constructor must survive, and the result must be a
  // true instance of the class.
  EXPECT_EQ(Text("var p = host.Template.SaveHelper.LoadData(path, Progress);"
                 "(p instanceof Progress) + ',' + [p.level, p.name, p.bonus].join()"),
            "true,4,Diner,3");
  EXPECT_EQ(Text("JSON.stringify(host.Template.SaveHelper.LoadData(path, null))"),
            "{\"level\":4,\"name\":\"Diner\"}");
  // A missing file gives null even with a class, not an instance full of defaults.
  EXPECT_TRUE(Eval<bool>("host.Template.SaveHelper.LoadData(path + '.none', Progress) === null"));
  // The same record from the save text itself.
  EXPECT_EQ(
      Eval<int>(
          "var S = host.Template.SaveHelper;"
          "var text = S.RijndaelEncrypt(JSON.stringify({level: 9}), '0123456789ABCDEF0123456789abcdef');"
          "S.LoadData(text, Progress, false).level"),
      9);
  EXPECT_NE(ErrorOf("host.Template.SaveHelper.LoadData('not base64!', null, false)"), "no error");
}

TEST_F(PersistenceBindingsTest, DeepOrOutOfRangeSavesRaiseAnErrorInTheScript) {
  // Far beyond the nesting limit named in the expected message. The other case, 1e400, is above
  // the largest double, about 1.8e308.
  std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  engine->Eval(
      "var S = host.Template.SaveHelper, dir = " + Text("JSON.stringify('" + folder().string() + "')") + ";",
      "test");
  struct Case {
    std::string json;
    std::string error;
  } cases[] = {{deep, "nested deeper than 512"}, {"{\"a\":1e400}", "number overflow"}};
  for (const Case& c : cases) {
    // Encrypted by the host directly, so the bad JSON reaches LoadData without first passing
    // through the script engine.
    std::string text = Template::SaveHelper::RijndaelEncrypt(c.json, "0123456789ABCDEF0123456789abcdef");
    engine->Eval("var text = '" + text + "';", "test");
    EXPECT_NE(ErrorOf("S.LoadData(text, null, false)").find(c.error), std::string::npos) << c.error;
  }
  // A value the script engine cannot even write as JSON fails in the script, not in the host.
  EXPECT_NE(ErrorOf("var a = []; for (var i = 0; i < 100000; ++i) a = [a]; S.SaveData(dir + '/deep.dat', a)"),
            "no error");
}

TEST_F(PersistenceBindingsTest, DeviceAndIdentity) {
  std::string id = Text("host.Orvo.OrvoDevice.GetUniqueID()");
  EXPECT_EQ(Text("host.Orvo.OrvoDevice.GetUniqueID()"), id);
  // The identifier is kept in the preference store, which is how the second call can return the
  // same one.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("UniqueID"), id);
  EXPECT_EQ(Text("host.Orvo.OrvoIds.deviceID"),
            Text("host.Orvo.OrvoCrypto.MD5(host.Orvo.OrvoDevice.GetUniqueID())"));
  EXPECT_EQ(Text("host.Orvo.OrvoIds.bundleID"), "com.test.crypto");
  // Each read of the property makes a new value.
  EXPECT_TRUE(Eval<bool>("host.Orvo.OrvoIds.newGuid !== host.Orvo.OrvoIds.newGuid"));
  EXPECT_EQ(Text("host.Orvo.OrvoIds.appIDLocalized"), kDefaultPassword);
  EXPECT_TRUE(Eval<bool>("host.Orvo.OrvoDevice.CheckMicrophone() && host.Orvo.OrvoDevice.hasNetwork"));
}

TEST_F(PersistenceBindingsTest, ScriptsReadATimelineAssetsBindingsByStreamName) {
  const auto game = folder() / "game";
  std::filesystem::create_directories(game / "Resources" / "Timeline");
  // Truck appears twice on purpose, and the last name has characters outside ASCII to check that
  // keys survive the way to the script.
  std::ofstream(game / "Resources" / "Timeline" / "Arrival.playable") << R"({"outputs": [
      {"streamName": "Truck", "sourceObject": "Track A", "outputTargetType": "Animator"},
      {"streamName": "Horn", "sourceObject": "Horn Track"},
      {"streamName": "Truck", "sourceObject": "Track B"},
      {"streamName": "喇叭 🚚", "sourceObject": "Horn 2"}]})";
  // The loader and the root folder must both be set before the script asks for the asset.
  Engine::PlayableAsset::RegisterLoader();
  Engine::Resources::SetRoot(game);
  // The asset keeps all four outputs while the table has three keys. The first Truck wins, as
  // sourceObject is 'Track A', and the keys follow the order of the outputs.
  EXPECT_EQ(
      Text("var a = E.Resources.LoadPlayableAsset('Timeline/Arrival');"
           "var t = host.Template.SaveHelper.GetPlayableAsset(a);"
           "Object.keys(t).join(',') + '|' + t.Truck.sourceObject + '|' + t.Truck.outputTargetType + '|' +"
           "t.Horn.streamName + '|' + a.outputs.length + '|' + a.name"),
      "Truck,Horn,喇叭 🚚|Track A|Animator|Horn|4|Arrival");
  EXPECT_EQ(Text("host.Template.SaveHelper.GetPlayableAsset(a)['喇叭 🚚'].streamName"), "喇叭 🚚");
  EXPECT_TRUE(Eval<bool>("E.Resources.LoadPlayableAsset('Timeline/None') === null"));
  EXPECT_NE(ErrorOf("host.Template.SaveHelper.GetPlayableAsset(null)").find("needs a timeline asset"),
            std::string::npos);
  // An object of the wrong kind is refused too, though the message is left open.
  EXPECT_NE(ErrorOf("host.Template.SaveHelper.GetPlayableAsset({})"), "no error");
  // The root is shared by the whole process, so it is cleared for the tests that follow. The
  // checks above use EXPECT, which carries on after a failure, so a failed comparison does not
  // skip this line.
  Engine::Resources::Reset();
}

}  // namespace
}  // namespace Orvo::Testing
