#include "runner/dts_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/test_world.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "runner/runner.h"

namespace Runner {
namespace {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("ROADNEST_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DtsCommandTest, CommittedDeclarationFileIsCurrent) {
  const std::filesystem::path committed = SourceDir() / "game" / "host.d.ts";
  ASSERT_TRUE(std::filesystem::exists(committed)) << committed;
  EXPECT_TRUE(ReadWhole(committed) == DeclarationFile())
      << "game/host.d.ts is out of date with the registered bindings; regenerate it with\n"
         "  build/bin/roadnest dts game/host.d.ts\n"
         "(from the source folder, with your build folder's roadnest) and commit it.";
}

TEST(DtsCommandTest, PrintsOrWritesTheWholeFile) {
  std::ostringstream out, err;
  ASSERT_EQ(RunnerMain({"dts"}, out, err), 0) << err.str();
  const std::string text = out.str();
  for (const char* line :
       {"declare namespace host {", "class OrvoPrefs {", "class GameObject extends host.Engine.Object {",
        "class IntPersistentProperty extends host.Orvo.IntObservableProperty {",
        "static SetInt(key: string, value: number, encrypt?: boolean): void;"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("roadnest-dts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "host.d.ts";
  {
    std::ofstream old(file);
    old << "stale";
  }
  EXPECT_EQ(RunnerMain({"dts", file.string()}, out, err), 0) << err.str();
  EXPECT_EQ(ReadWhole(file), text);
  EXPECT_FALSE(std::filesystem::exists(folder / "host.d.ts.tmp"));
  // A folder that does not exist: an error, and nothing is left behind.
  std::ostringstream err2;
  EXPECT_EQ(RunnerMain({"dts", (folder / "none" / "host.d.ts").string()}, out, err2), 1);
  EXPECT_NE(err2.str().find("cannot write"), std::string::npos);
  EXPECT_EQ(RunnerMain({"dts", "a", "b"}, out, err), 2);
  std::filesystem::remove_all(folder);
}

// Every library's bindings install together in one engine, as the boot creates it.
TEST(DtsCommandTest, AllBindingsInstallInOneEngine) {
  Engine::TestWorld world;
  Engine::ScriptRegistry registry;
  RegisterAllBindings(registry);
  Engine::ScriptEngineOptions options;
  options.registry = &registry;
  Engine::ScriptEngine engine(std::make_shared<Engine::DefaultScriptLoader>("."), options);
  EXPECT_TRUE(engine.Eval<bool>(
      "typeof host.Orvo.OrvoPrefs.SetInt === 'function' && typeof host.Engine.GameObject === 'function' &&"
      "typeof host.Orvo.IntPersistentProperty === 'function' && typeof host.Template.Timer.Register === "
      "'function' &&"
      "typeof host.OrvoAnalytics.LogEvent === 'function' && host.Engine.Vector3.zero.x === 0",
      "test"));
}

}  // namespace
}  // namespace Runner
