// What a script engine hands to the host is owned by it: the withdrawals registered by
// bindings run when the engine is disposed, callbacks passed on end with it, and the calling
// engine is known during each call from a script.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"

namespace Engine {
namespace {

using Action = std::function<void()>;

// A host that keeps what scripts hand it.
struct Keeper {
  static inline std::vector<std::shared_ptr<Action>> kept;  // withdrawn by the engine
  static inline std::vector<Action> passed;                 // ended by the engine
  static inline std::vector<std::string> withdrawn;
  static inline ScriptEngine* seenCaller = nullptr;
  static inline Action nested;  // run by Nest, inside a call from a script
  static inline ScriptEngine* callerAfterNested = nullptr;
};

void RegisterKeeper(ScriptRegistry& r) {
  r.Class<Keeper>("Demo.Keeper")
      .StaticMethod(
          "Keep",
          [](Action a, std::string name) {
            auto held = std::make_shared<Action>(std::move(a));
            Keeper::kept.push_back(held);
            return OwnByCaller(held, [name, weak = std::weak_ptr<Action>(held)] {
              Keeper::withdrawn.push_back(name);
              std::erase(Keeper::kept, weak.lock());
            });
          },
          ScriptNames{"action", "name"})
      .StaticMethod("DropAll", [] { Keeper::kept.clear(); })
      .StaticMethod(
          "Pass", [](Action a) { Keeper::passed.push_back(EndsWithEngine(std::move(a))); },
          ScriptNames{"action"})
      .StaticMethod("NoteCaller", [] { Keeper::seenCaller = ScriptEngine::Calling(); })
      .StaticMethod("Nest", [] {
        Keeper::nested();
        Keeper::callerAfterNested = ScriptEngine::Calling();
      });
}

class ScriptOwnershipTest : public ::testing::Test {
 protected:
  ScriptOwnershipTest() {
    RegisterKeeper(registry);
    engine = MakeTestScriptEngine(registry, [] { return 0.0; });
  }
  ~ScriptOwnershipTest() override {
    engine.reset();
    Keeper::kept.clear();
    Keeper::passed.clear();
    Keeper::withdrawn.clear();
    Keeper::seenCaller = nullptr;
    Keeper::nested = nullptr;
  }

  ScriptRegistry registry;
  LogCapture log;
  std::unique_ptr<ScriptEngine> engine;
};

TEST_F(ScriptOwnershipTest, DisposeWithdrawsLiveStateNewestFirstAndSkipsStateAlreadyGone) {
  engine->Eval(
      "var K = host.Demo.Keeper;"
      "K.Keep(function () {}, 'a'); K.Keep(function () {}, 'b'); K.Keep(function () {}, 'c');",
      "test");
  ASSERT_EQ(Keeper::kept.size(), 3u);
  Keeper::kept.erase(Keeper::kept.begin() + 1);  // 'b' ended on its own
  engine->Dispose();
  EXPECT_EQ(Keeper::withdrawn, (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(Keeper::kept.empty());
  EXPECT_FALSE(log.Contains(LogType::Warning, "disposed"));
}

TEST_F(ScriptOwnershipTest, OnlyCallsFromAScriptHaveAnOwner) {
  EXPECT_EQ(ScriptEngine::Calling(), nullptr);
  auto held = std::make_shared<int>(1);
  EXPECT_FALSE(OwnByCaller(held, [] {}));
  engine->Eval("host.Demo.Keeper.NoteCaller()", "test");
  EXPECT_EQ(Keeper::seenCaller, engine.get());
  EXPECT_EQ(ScriptEngine::Calling(), nullptr);

  // A host call from one engine that runs another engine's script sees the inner one, then
  // the outer one again.
  auto other = MakeTestScriptEngine(registry, [] { return 0.0; });
  Keeper::nested = [&other] { other->Eval("host.Demo.Keeper.NoteCaller()", "other"); };
  engine->Eval("host.Demo.Keeper.Nest()", "test");
  EXPECT_EQ(Keeper::seenCaller, other.get());
  EXPECT_EQ(Keeper::callerAfterNested, engine.get());
}

TEST_F(ScriptOwnershipTest, APassedOnCallbackEndsSilentlyWithItsEngine) {
  engine->Eval("var n = 0; host.Demo.Keeper.Pass(function () { n++; });", "test");
  ASSERT_EQ(Keeper::passed.size(), 1u);
  Action passed = Keeper::passed.front();
  passed();
  EXPECT_EQ(engine->Eval<int>("n", "test"), 1);
  EXPECT_FALSE(IsWithdrawn(passed));
  engine->Dispose();
  EXPECT_TRUE(IsWithdrawn(passed));
  passed();
  EXPECT_FALSE(log.Contains(LogType::Warning, "disposed"));
  // A host function is never withdrawn.
  EXPECT_FALSE(IsWithdrawn(EndsWithEngine(Action([] {}))));
}

TEST_F(ScriptOwnershipTest, TheOwnedListStaysAsSmallAsTheLiveState) {
  engine->Eval(
      "for (var i = 0; i < 20000; i++) { host.Demo.Keeper.Keep(function () {}, 'k'); "
      "host.Demo.Keeper.DropAll(); }"
      "host.Demo.Keeper.Keep(function () {}, 'last');",
      "test");
  EXPECT_LT(engine->OwnedCount(), 200u);
  engine->Dispose();
  EXPECT_EQ(Keeper::withdrawn, (std::vector<std::string>{"last"}));
}

}  // namespace
}  // namespace Engine
