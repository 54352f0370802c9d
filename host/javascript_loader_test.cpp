/*
 * Checks where the loader looks for a module and what it reads there, first by direct calls and
 * then through a script engine, for disk modules as well as the engine's built-in ones.
 */
#include "host/javascript_loader.h"

#include "host/host_test_fixture.h"
#include "platform/engine/errors.h"

namespace HostTesting {
namespace {

using Template::JavaScriptLoader;

class JavaScriptLoaderTest : public HostTest {};

TEST_F(JavaScriptLoaderTest, DebugPathsForDiskAndEngineModules) {
  JavaScriptLoader loader("/hot/typescript");
  const std::string engineFolder = game.string() + "/" + JavaScriptLoader::kEngineResourceFolder;
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {"bundle.js", "/hot/typescript/bundle.js"},
      {"ui\\panel.js", "/hot/typescript/ui/panel.js"},
      {"a/b\\c.js", "/hot/typescript/a/b/c.js"},
      {"", "/hot/typescript/"},
      {"roadnest:/promise.js", engineFolder + "/roadnest:/promise.js.txt"},
      {"roadnest:\\x.js", "/hot/typescript/roadnest:/x.js"},  // the prefix needs a forward slash
      {"roadnest/x.js", "/hot/typescript/roadnest/x.js"},     // a game folder of that name
  };
  // The root and path are joined first and backslashes turned afterwards, so an empty path still
  // yields the root with its separator.
  for (const Case& c : cases) EXPECT_EQ(loader.GetScriptDebugPath(c.path), c.expected) << c.path;
  // A root that already ends in a slash gets no second one.
  EXPECT_EQ(JavaScriptLoader("/hot/").GetScriptDebugPath("m.js"), "/hot/m.js");
}

TEST_F(JavaScriptLoaderTest, EveryPathExistsAndReadsTellTheRealAnswer) {
  JavaScriptLoader loader(data.string());
  WriteFile(data / "ui/panel.js", "exports.x = 1;");
  for (const char* path : {"", "none.js", "ui/panel.js", "roadnest:/none.js"})
    EXPECT_TRUE(loader.FileExists(path));

  std::string debugPath;
  // The backslash id opens the file because the read uses the converted debug path.
  EXPECT_EQ(loader.ReadFile("ui\\panel.js", debugPath), "exports.x = 1;");
  EXPECT_EQ(debugPath, data.string() + "/ui/panel.js");
  EXPECT_NE(loader.ReadFile("roadnest:/promise.js", debugPath).find("Promise"), std::string::npos);
  EXPECT_EQ(debugPath.substr(debugPath.size() - 4), ".txt");
  EXPECT_THROW(loader.ReadFile("none.js", debugPath), Engine::IOError);
  // The debug path is set before the read is tried, so a failed read still tells where it looked.
  EXPECT_EQ(debugPath, data.string() + "/none.js");
  EXPECT_THROW(loader.ReadFile("roadnest:/none.js", debugPath), Engine::IOError);
  loader.Close();
}

TEST_F(JavaScriptLoaderTest, AMissingModuleIsAnErrorOfTheRequire) {
  WriteFile(data / "bundle.js", "require('./gone');");
  Engine::ScriptEngine engine(std::make_shared<JavaScriptLoader>(data.string()));
  // FileExists accepts './gone', so the failure comes from ReadFile inside the nested require and
  // reaches the caller as a ScriptError.
  EXPECT_THROW(engine.Eval("require('bundle')", "chunk"), Engine::ScriptError);
  // Scripts reach the loader too, with the debug path as an out value.
  auto read = engine.Eval<std::string>(
      "var l = new host.Template.JavaScriptLoader('/r'); var r = l.ReadFile('roadnest:/promise.js');"
      "l.FileExists('x') + ' ' + r.debugpath.slice(-4) + ' ' + l.debugRoot",
      "test");
  EXPECT_EQ(read, "true .txt /r");
}

}  // namespace
}  // namespace HostTesting
