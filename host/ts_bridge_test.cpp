/*
 * Drives the bridge from both ends: script code run in an engine assigns functions to the static
 * slots, and C++ calls then check what arrives and what comes back. The script functions collect
 * what they receive in an array, and a slot that returns a string hands the joined array over, so
 * C++ can compare one line of text. The slots belong to the class and not to an object, so each
 * check of an empty slot has to run before the script that fills it.
 */
#include "host/ts_bridge.h"

#include "host/host_test_fixture.h"
#include "platform/engine/errors.h"
#include "platform/engine/transform.h"

namespace HostTesting {
namespace {

using GameLogic::TSBridge;

class TSBridgeTest : public HostTest {
 protected:
  TSBridgeTest() : engine(std::make_shared<Engine::DefaultScriptLoader>(game)) {}
  // Runs code for its side effects. Variables declared with var stay global in the engine, so
  // later calls can still use B and got.
  void Run(const std::string& code) { engine.Eval(code, "test"); }
  Engine::ScriptEngine engine;
};

TEST_F(TSBridgeTest, NamedSlotsEmptyFilledRefilledAndCleared) {
  // Empty: nothing happens, 0 and none.
  TSBridge::Set("a", 1);
  EXPECT_EQ(TSBridge::GetInt("a", 1), 0);
  EXPECT_EQ(TSBridge::GetFloat("a", 1.5f), 0.0f);
  EXPECT_EQ(TSBridge::GetString("a", std::string("x")), std::nullopt);

  // The prefixes i, f and s record which slot received a setter call. StringFuncString ignores its
  // arguments and returns the whole record.
  Run("var B = host.GameLogic.TSBridge; var got = [];"
      "B.ActionInt = function (n, v) { got.push('i:' + n + '=' + v); };"
      "B.ActionFloat = function (n, v) { got.push('f:' + n + '=' + v); };"
      "B.ActionString = function (n, v) { got.push('s:' + n + '=' + v); };"
      "B.IntFuncInt = function (n, v) { return v * 2; };"
      "B.IntFuncFloat = function (n, v) { return 0; };"
      "B.IntFuncString = function (n, v) { return v.length; };"
      "B.FloatFuncInt = function (n, v) { return v / 4; };"
      "B.FloatFuncFloat = function (n, v) { return v + 0.25; };"
      "B.FloatFuncString = function (n, v) { return parseFloat(v); };"
      "B.StringFuncInt = function (n, v) { return n + v; };"
      "B.StringFuncFloat = function (n, v) { return null; };"
      "B.StringFuncString = function (n, v) { return got.join(','); };");
  // Scripts pick the overload by the kind of number.
  Run("B.Set('a', 3); B.Set('b', 2.5); B.Set('c', 'x');");
  TSBridge::Set("d", 4);
  // Three script calls and one C++ call land in one record in call order, so both sides reach the
  // same slots.
  EXPECT_EQ(TSBridge::GetString("log", std::string()), "i:a=3,f:b=2.5,s:c=x,i:d=4");
  EXPECT_EQ(TSBridge::GetInt("n", 21), 42);
  EXPECT_EQ(TSBridge::GetInt("n", 2.5f), 0);  // a filled slot's 0 looks like an empty one
  EXPECT_EQ(TSBridge::GetInt("n", std::string("four")), 4);
  // The int reaches the script as an ordinary number, so 2 / 4 gives 0.5 and not an integer 0.
  EXPECT_EQ(TSBridge::GetFloat("n", 2), 0.5f);
  EXPECT_EQ(TSBridge::GetFloat("n", 1.0f), 1.25f);
  EXPECT_EQ(TSBridge::GetFloat("n", std::string("7.5")), 7.5f);
  EXPECT_EQ(TSBridge::GetString("lv", 3), "lv3");
  // A script null arrives as an empty optional, the same answer an empty slot gives.
  EXPECT_EQ(TSBridge::GetString("n", 1.5f), std::nullopt);
  // Goes from script to host and back into the script function: 5 * 2 = 10.
  EXPECT_EQ(engine.Eval<int>("B.GetInt('n', 5)", "test"), 10);

  Run("B.IntFuncInt = function (n, v) { return v + 1; };");
  EXPECT_EQ(TSBridge::GetInt("n", 5), 6);
  // Null from a script empties this slot alone: the getter falls back to 0 and the other slots
  // keep their functions.
  Run("B.IntFuncInt = null;");
  EXPECT_EQ(TSBridge::GetInt("n", 5), 0);
  EXPECT_TRUE(engine.Eval<bool>("B.IntFuncInt === null && typeof B.FloatFuncInt === 'function'", "test"));
}

TEST_F(TSBridgeTest, MarkerSlotsGetRecordsOrTheirFourValues) {
  Engine::GameObject* truck = Engine::GameObject::Create("Truck");
  // Empty marker slots drop the request.
  TSBridge::Circle(truck->transform(), {1, 2, 3}, 2.0f, 1.5f, {1, 0, 0, 1});
  // Circle and progress bar handlers take one record, the emotion handler four separate values.
  // The typeof check shows that the bar's record has no Scale.
  Run("var B = host.GameLogic.TSBridge; var out = [];"
      "B.CircleAction = function (p) { out.push(['circle', p.Follow.gameObject.name, p.Offset.y, p.Time, "
      "p.Scale,"
      "  p.Color.r].join(' ')); };"
      "B.ProgressBarAction = function (p) { out.push(['bar', p.Follow.gameObject.name, p.Time, p.Icon,"
      "  typeof p.Scale].join(' ')); };"
      "B.EmotionAction = function (t, o, type, time) { out.push(['emotion', t.gameObject.name, o.z, type,"
      "  time].join(' ')); };"
      "B.StringFuncString = function () { return out.join('|'); };");
  TSBridge::Circle(truck->transform(), {1, 2, 3}, 2.0f, 1.5f, {1, 0, 0, 1});
  TSBridge::ProgressBar(truck->transform(), {0, 1, 0}, 4.0f, "wrench");
  TSBridge::Emotion(truck->transform(), {0, 0, 9}, "Laugh", 1.5f);
  // The circle requested before the handlers existed is absent: requests are not queued for a
  // later handler.
  EXPECT_EQ(TSBridge::GetString("out", std::string()),
            "circle Truck 2 2 1.5 1|bar Truck 4 wrench undefined|emotion Truck 9 Laugh 1.5");

  // Scripts build both records and read and write every field.
  EXPECT_EQ(
      engine.Eval<std::string>(
          "var c = new host.GameLogic.CircleParam(null, new host.Engine.Vector3(1, 2, 3), 3, 0.5,"
          " new host.Engine.Color(0, 1, 0, 1)); c.Time = 4;"
          "var p = new host.GameLogic.ProgressBarParam(null, new host.Engine.Vector3(0, 0, 0), 2, 'coin');"
          "[c.Offset.z, c.Time, c.Scale, c.Color.g, p.Icon, p.Time].join(' ')",
          "test"),
      "3 4 0.5 1 coin 2");
}

TEST_F(TSBridgeTest, EmptyAreaSlotsRaiseInsteadOfInventingAValue) {
  EXPECT_THROW(TSBridge::GetAreaIntData("AreaLevel", "North", 1), Engine::InvalidOperationError);
  EXPECT_THROW(TSBridge::GetAreaFloatData("CircleTime", "North", 1), Engine::InvalidOperationError);
  // The host exception reaches the script as an Error it can catch, and the value of the try
  // statement becomes the result of Eval.
  EXPECT_EQ(engine.Eval<std::string>(
                "try { host.GameLogic.TSBridge.GetAreaIntData('AreaLevel', 'North', 1); 'no error' }"
                " catch (e) { e instanceof Error ? 'Error' : 'other' }",
                "test"),
            "Error");
  Run("host.GameLogic.TSBridge.AreaIntFunc = function (n, a, s) { return n === 'AreaLevel' ? s * 10 : -1; };"
      "host.GameLogic.TSBridge.AreaFloatFunc = function (n, a, s) { return a.length + 0.5; };");
  // Serial 2 gives 2 * 10 = 20; the five letters of "North" give 5 + 0.5 below.
  EXPECT_EQ(TSBridge::GetAreaIntData("AreaLevel", "North", 2), 20);
  EXPECT_EQ(TSBridge::GetAreaFloatData("CircleTime", "North", 2), 5.5f);
}

}  // namespace
}  // namespace HostTesting
