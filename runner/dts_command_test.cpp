/*
 * Holds the generated TypeScript declarations against their users: the copy kept in the game
 * folder, the command line that prints or writes them, a strict tsc project built from samples and
 * documentation examples, and a script engine with all the bindings installed. The file tests work
 * in temporary folders named after the process id, so test processes running at the same time do
 * not share one.
 */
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

TEST(DtsCommandTest, CommittedDeclarationFileIsCurrent) {
  const std::filesystem::path committed = Engine::TestWorld::SourceDir() / "game" / "host.d.ts";
  ASSERT_TRUE(std::filesystem::exists(committed)) << committed;
  // Compared inside EXPECT_TRUE rather than EXPECT_EQ, so a mismatch shows the advice below
  // instead of two whole files.
  EXPECT_TRUE(Engine::TestWorld::ReadAll(committed) == DeclarationFile())
      << "game/host.d.ts is out of date with the registered bindings; regenerate it with\n"
         "  build/bin/roadnest dts game/host.d.ts\n"
         "(from the source folder, with your build folder's roadnest) and commit it.";
}

TEST(DtsCommandTest, PrintsOrWritesTheWholeFile) {
  std::ostringstream out, err;
  ASSERT_EQ(RunnerMain({"dts"}, out, err), 0) << err.str();
  // Taken now, as the text the written file must equal; later calls share the same stream.
  const std::string text = out.str();
  for (const char* line : {"declare namespace host {", "interface OrvoPrefs {",
                           "interface GameObject extends host.Engine.Object {",
                           "interface IntPersistentProperty extends host.Orvo.IntObservableProperty {",
                           "function SetInt(key: string, value: number, encrypt?: boolean): void;",
                           "GetComponent(typeName: \"Engine.Transform\"): host.Engine.Transform | null;",
                           "declare function setTimeout(", "declare var Promise: PromiseConstructor;"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("roadnest-dts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "host.d.ts";
  {
    // An existing file with other content shows that the command replaces the target and does not
    // append to it. The braces close this stream before the command runs.
    std::ofstream old(file);
    old << "stale";
  }
  EXPECT_EQ(RunnerMain({"dts", file.string()}, out, err), 0) << err.str();
  EXPECT_EQ(Engine::TestWorld::ReadAll(file), text);
  EXPECT_FALSE(std::filesystem::exists(folder / "host.d.ts.tmp"));
  // A folder that does not exist: an error, and nothing is left behind.
  std::ostringstream err2;
  // The temporary file would sit in the same absent folder, so opening it fails and the command
  // ends at its write check with 1, before a rename is tried. The fresh err2 holds the message of
  // this call alone.
  EXPECT_EQ(RunnerMain({"dts", (folder / "none" / "host.d.ts").string()}, out, err2), 1);
  EXPECT_NE(err2.str().find("cannot write"), std::string::npos);
  // Two words after "dts" are misuse, which returns before a file is opened, so neither "a" nor
  // "b" appears in the working folder.
  EXPECT_EQ(RunnerMain({"dts", "a", "b"}, out, err), 2);
  std::filesystem::remove_all(folder);
}

// The committed declarations hold up in a strict TypeScript project set up as
// game/tsconfig.example.json says (lib es5, no globals of its own): the sample compiles, and
// each line it marks as an expected error is one. Every TypeScript example of the README and
// docs/typescript.md compiles the same way.
TEST(DtsCommandTest, StrictTypeScriptCompilesAgainstTheDeclarations) {
  // The shell's "command -v" gives 0 only when tsc is found. A machine without it fails the test
  // here rather than passing with nothing compiled.
  ASSERT_EQ(std::system("command -v tsc > /dev/null 2>&1"), 0)
      << "tsc is missing; scripts/setup.sh installs it (Debian package node-typescript)";
  const std::filesystem::path src = Engine::TestWorld::SourceDir();
  const std::filesystem::path project =
      std::filesystem::temp_directory_path() / ("roadnest-tsc-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could add old sources to this
  // project.
  std::filesystem::remove_all(project);
  std::filesystem::create_directories(project / "src");
  std::filesystem::copy_file(src / "game" / "tsconfig.example.json", project / "tsconfig.json");
  std::filesystem::copy_file(src / "game" / "host.d.ts", project / "host.d.ts");
  std::filesystem::copy_file(src / "runner" / "dts_strict_sample.ts", project / "src" / "sample.ts");
  std::filesystem::copy_file(src / "runner" / "dts_strict_helper.ts", project / "src" / "helper.ts");
  std::filesystem::copy_file(src / "runner" / "dts_strict_presentation.ts",
                             project / "src" / "presentation.ts");
  // Counts across both documents, so that example files of the second do not overwrite those of
  // the first.
  int examples = 0;
  for (const char* doc : {"README.md", "docs/typescript.md"}) {
    const std::string text = Engine::TestWorld::ReadAll(src / doc);
    for (size_t at = text.find("```ts\n"); at != std::string::npos; at = text.find("```ts\n", at)) {
      // Six is the length of the opening fence with its line break, so the copy starts at the
      // first character of the code.
      at += 6;
      size_t end = text.find("```", at);
      ASSERT_NE(end, std::string::npos) << doc;
      // Each example is a module of its own, so their names do not meet.
      std::ofstream(project / "src" / ("example" + std::to_string(++examples) + ".ts"))
          << "// from " << doc << "\n"
          << text.substr(at, end - at) << "export {};\n";
      at = end + 3;
    }
  }
  // Guards against a pass with nothing to compile, for instance after the fences in the documents
  // change their language word.
  EXPECT_GE(examples, 2);
  const std::string log = (project / "tsc.log").string();
  // The compiler's output goes to a file because std::system returns only a status; the check
  // below reads it before the folder is removed.
  const int rc = std::system(("tsc -p '" + project.string() + "' --noEmit > '" + log + "' 2>&1").c_str());
  EXPECT_EQ(rc, 0) << Engine::TestWorld::ReadAll(log);
  std::filesystem::remove_all(project);
}

// Every library's bindings install together in one engine, as the boot creates it.
TEST(DtsCommandTest, AllBindingsInstallInOneEngine) {
  Engine::TestWorld world;
  // Declared before the engine, which gets a pointer to it, so it is destroyed after the engine.
  Engine::ScriptRegistry registry;
  RegisterAllBindings(registry);
  Engine::ScriptEngineOptions options;
  options.registry = &registry;
  Engine::ScriptEngine engine(std::make_shared<Engine::DefaultScriptLoader>("."), options);
  // The parts are joined with &&, so one absent binding makes the whole result false or throws.
  // The last part reads a number through a bound type, which goes beyond asking whether a name
  // exists.
  EXPECT_TRUE(engine.Eval<bool>(
      "typeof host.Orvo.OrvoPrefs.SetInt === 'function' && typeof host.Engine.GameObject === 'function' &&"
      "typeof host.Orvo.IntPersistentProperty === 'function' && typeof host.Template.Timer.Register === "
      "'function' &&"
      "typeof host.OrvoAnalytics.LogEvent === 'function' && host.Engine.Vector3.zero.x === 0",
      "test"));
}

}  // namespace
}  // namespace Runner
