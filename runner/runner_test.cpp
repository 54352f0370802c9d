/*
 * Checks the runner from its argument parsing up to whole runs of small game folders. The fixture
 * writes app.json and a scene into a temporary folder, tests add script bundles or input files,
 * and Runner::Run plays the result in the test's own process. Results are read from the exit code,
 * the captured log, the frame count and the engine's global state. That state outlives a run, so
 * tests that run more than once clear the pending quit request, the log or the input in between
 * where it matters.
 */
#include "runner/runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/init_manager.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/text/culture_info.h"

namespace Runner {
namespace {

// Covers accepted options with their defaults, then command lines that must throw, then the exit
// code for an unknown command.
TEST(RunnerArguments, ParsesOptionsAndRejectsBadWords) {
  RunOptions o = ParseRunArguments({"game", "--frames", "10", "--fps", "30", "--data", "/tmp/d", "--seed",
                                    "7", "--time-scale", "2", "--http-settle", "0.5"});
  EXPECT_EQ(o.gameFolder, "game");
  EXPECT_EQ(o.FrameCount(), 10);
  EXPECT_EQ(o.fps, 30.0);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.seed, 7);
  EXPECT_EQ(o.timeScale, 2.0f);
  EXPECT_EQ(o.httpSettle, 0.5);
  EXPECT_FALSE(o.culture.has_value());
  EXPECT_EQ(ParseRunArguments({"game", "--culture", "de-DE"}).culture, "de-DE");
  // An empty culture is a value of its own, the invariant culture, and differs from giving no
  // culture at all.
  EXPECT_EQ(ParseRunArguments({"game", "--culture", ""}).culture, "");
  EXPECT_EQ(ParseRunArguments({"game"}).httpSettle, 0.0);
  RunOptions input = ParseRunArguments({"game", "--input", "a.json", "--input", "b.json"});
  EXPECT_EQ(input.inputFiles, (std::vector<std::filesystem::path>{"a.json", "b.json"}));
  EXPECT_FALSE(input.noInput);
  EXPECT_TRUE(ParseRunArguments({"game", "--no-input"}).noInput);
  EXPECT_EQ(ParseRunArguments({"game", "--scene", "Scenes/Other.json"}).scene, "Scenes/Other.json");
  EXPECT_FALSE(ParseRunArguments({"game"}).scene.has_value());
  EXPECT_EQ(ParseRunArguments({"game"}).FrameCount(), 180 * 60) << "three simulated minutes by default";
  // One mistake per entry: missing folder, missing value, text that is not a number, a value out
  // of range, an unknown option or culture, options that exclude each other, an empty scene, and a
  // second folder.
  const std::vector<std::vector<std::string>> bad = {{},
                                                     {"game", "--frames"},
                                                     {"game", "--frames", "x"},
                                                     {"game", "--fps", "0"},
                                                     {"game", "--time-scale", "-1"},
                                                     {"game", "--http-settle", "-1"},
                                                     {"game", "--what"},
                                                     {"game", "--culture", "xx-XX"},
                                                     {"game", "--input"},
                                                     {"game", "--input", "a.json", "--no-input"},
                                                     {"game", "--scene"},
                                                     {"game", "--scene", ""},
                                                     {"game", "other"}};
  for (const auto& args : bad) EXPECT_THROW(ParseRunArguments(args), Engine::ArgumentError) << args.size();
  std::ostringstream out, err;
  // Misuse must give 2 and put the usage text on the error stream, not the output stream.
  EXPECT_EQ(RunnerMain({"fly"}, out, err), 2);
  EXPECT_NE(err.str().find("usage"), std::string::npos);
}

// Builds a game folder under the test world's data folder. Tests pass a separate "data" folder to
// the run, so what it stores does not mix with the game's files.
class RunnerRun : public ::testing::Test {
 protected:
  // Runs while tw still exists, because the fixture's members are destroyed after TearDown.
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  // Each call overwrites app.json and the main scene. A test that needs another app.json must
  // therefore write its own after this call.
  void WriteGame(const std::string& scene) {
    game = tw.dataFolder() / "game";
    std::filesystem::create_directories(game / "Scenes");
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before a run reads it.
    std::ofstream(game / "app.json")
        << R"({"identifier": "com.example.runner", "scenes": ["Scenes/Main.json"]})";
    std::ofstream(game / "Scenes/Main.json") << scene;
  }
  Engine::TestWorld tw;
  std::filesystem::path game;
};

// The greeter quits after 0.5 s, which is 30 frames at the default 60 fps. Its code 3 must come
// back as the run's exit code.
TEST_F(RunnerRun, RunsTheSceneAndEndsWithTheQuitCode) {
  WriteGame(R"({"objects": [{"name": "G", "components": [{"type": "Runner.SceneGreeter",
      "fields": {"message": "hello from the scene", "quitAfterSeconds": 0.5, "quitCode": 3}}]}]})");
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  // Ten simulated seconds, so a run that ignored the quit would overshoot the frame bounds below
  // by far.
  options.frames = 600;
  EXPECT_EQ(Runner::Run(options), 3);
  EXPECT_EQ(tw.log().Count(Engine::LogType::Log), 1u);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "hello from the scene"));
  int frames = Engine::Time::frameCount();
  // A small range instead of one number leaves room for the frame in which the greeter starts and
  // for rounding of the summed time.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32) << "stops right after the frame that asked to quit";
}

// A bundle with a syntax error must end the run with 1 and name the place, and must not spoil a
// later run in the same process.
TEST_F(RunnerRun, ABundleThatDoesNotEvaluateFailsTheRun) {
  WriteGame(R"({"objects": [{"name": "Boot", "components": [{"type": "Template.InitManager"}]}]})");
  std::filesystem::create_directories(game / "Resources/typescript");
  // The error sits on the second line, which is the line number the logged exception has to show.
  std::ofstream(game / "Resources/typescript/bundle.js") << "var ok = 1;\nvar = ;\n";
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 600;
  EXPECT_EQ(Runner::Run(options), 1);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Exception, "(line 2) in "));
  EXPECT_TRUE(
      tw.log().Contains(Engine::LogType::Error, "The run stops: the boot ended without a script bundle"));
  // The frame limit was 600, so a smaller count shows that the loop stopped early.
  EXPECT_LT(Engine::Time::frameCount(), 600) << "no frames run without the script";

  // Fixed, the same folder runs to its last frame.
  std::ofstream(game / "Resources/typescript/bundle.js") << "var ok = 1;\n";
  // The second run reuses the process where the boot has just failed. It gives 0 because Run
  // resets the boot's static state first.
  options.frames = 10;
  EXPECT_EQ(Runner::Run(options), 0);
}

// Makes script callbacks throw from different places the host calls, and checks that each logged
// error says which place it was.
TEST_F(RunnerRun, ScriptErrorsNameTheSlotTheHostCalled) {
  WriteGame(R"({"objects": [{"name": "Boot", "components": [{"type": "Template.InitManager"}]},
      {"name": "Messages", "components": [{"type": "Orvo.MessageManager"}]}]})");
  std::filesystem::create_directories(game / "Resources/typescript");
  // The errors are spread over the run: JsUpdate fails on its second call only, the timer after
  // 0.05 s, and the area function and the observer inside one setTimeout callback. All throw
  // through fail.js, so the stack's top frame is the same for each.
  std::ofstream(game / "Resources/typescript/bundle.js") << R"JS("use strict";
var fail = require('./fail');
var frame = 0;
host.Template.InitManager.Instance.JsUpdate = function () {
  if (++frame === 2) fail.now("update");
};
host.Template.Timer.Register(0.05, function () { fail.now("timer"); });
host.Orvo.MessageManager.AddActionToQueue(function () { fail.now("queued"); }, 0);
var coins = new host.Orvo.IntObservableProperty(0, "coins", false);
coins.AddObserver(function () { fail.now("observer"); });
host.GameLogic.TSBridge.AreaIntFunc = function () { fail.now("area"); return 0; };
setTimeout(function () {
  host.GameLogic.TSBridge.GetAreaIntData("AreaLevel", "Forecourt", 0);
  coins.Value = 5;
}, 0);
)JS";
  // The throw is on the second line of this file, which the stack check below relies on.
  std::ofstream(game / "Resources/typescript/fail.js") << "exports.now = function now(what) {\n"
                                                          "  throw new Error(what + ' broke');\n};\n";
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  // Half a simulated second at 60 fps, well past the 0.05 s timer.
  options.frames = 30;
  // Errors thrown in callbacks are logged and the run goes on to its last frame, so the exit code
  // stays 0.
  EXPECT_EQ(Runner::Run(options), 0);
  // Pairs the word passed to fail.now with the text the host adds for that slot: "timer" must give
  // "Error: timer broke (in a Timer callback)".
  const std::string sites[][2] = {{"update", "in JsUpdate"},
                                  {"timer", "in a Timer callback"},
                                  {"queued", "in a queued action"},
                                  {"area", "in TSBridge.AreaIntFunc"}};
  // An observer's error reaches the script that wrote the value, naming the property; the
  // writer's own slot then logs it.
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Exception,
                                "observer broke (in an observer of coins) (in a setTimeout callback)"));
  for (const auto& [what, site] : sites) {
    bool found = false;
    // Compares the whole line, so an additional or missing site in the text counts as not found.
    // The stack is checked for each matching line.
    for (const Engine::LogLine& line : tw.log().Lines()) {
      if (line.type != Engine::LogType::Exception || line.text != "Error: " + what + " broke (" + site + ")")
        continue;
      found = true;
      // rfind with position 0 tests whether the text starts with "at now (", meaning that the
      // throwing function is the top frame.
      EXPECT_EQ(line.stackTrace.rfind("at now (", 0), 0u) << line.stackTrace;
      EXPECT_NE(line.stackTrace.find("/Resources/typescript/fail.js:2)"), std::string::npos)
          << line.stackTrace;
    }
    EXPECT_TRUE(found) << site;
  }
}

// Parses the same text '1,5' under two cultures. German reads the comma as the decimal sign and
// gives 1.5; the invariant culture skips it as a group separator and gives 15.
TEST_F(RunnerRun, TheCultureFollowsTheSystemLanguageUnlessTheRunSetsOne) {
  WriteGame(R"({"objects": [
      {"name": "InitManager", "components": [{"type": "Template.InitManager"}]},
      {"name": "TSBridge", "components": [{"type": "GameLogic.TSBridge"}]},
      {"name": "MessageManager", "components": [{"type": "Orvo.MessageManager"}]}]})");
  // Replaces the app.json from WriteGame to add the system language, which decides the culture
  // when the run sets none.
  std::ofstream(game / "app.json") << R"({"identifier": "com.example.runner", "systemLanguage": "German",
      "scenes": ["Scenes/Main.json"]})";
  std::filesystem::create_directories(game / "Resources/typescript");
  // Logs the parsed number and quits with 5, so the exit code also proves that the script ran to
  // its end.
  std::ofstream(game / "Resources/typescript/bundle.js") << R"(
      host.Engine.Debug.Log('number ' + host.StringExtension.ToFloat('1,5'));
      host.Engine.Application.Quit(5);)";
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 60;
  EXPECT_EQ(Runner::Run(options), 5);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "number 1.5"));
  EXPECT_EQ(Engine::CultureInfo::CurrentCulture().Name(), "") << "the run's culture ends with it";

  tw.log().Clear();
  // The first run's quit request is still pending, and the frame loop would stop on it before its
  // first frame.
  Engine::Application::ClearQuitRequest();
  options.culture = "";  // the invariant culture: the comma groups digits
  EXPECT_EQ(Runner::Run(options), 5);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "number 15"));
}

// A hot-updated bundle that fails after registering a global value, observers, a looped
// timer, a queued action and slots leaves nothing behind: the built-in bundle then runs as on
// a device that never downloaded anything, except for preferences the failed bundle stored.
TEST_F(RunnerRun, AFailedHotUpdateLeavesNothingForTheBuiltInBundle) {
  // The objects give both bundles the boot, the bridge and the message queue they use.
  WriteGame(R"({"objects": [
      {"name": "InitManager", "components": [{"type": "Template.InitManager"}]},
      {"name": "TSBridge", "components": [{"type": "GameLogic.TSBridge"}]},
      {"name": "MessageManager", "components": [{"type": "Orvo.MessageManager"}]}]})");
  std::filesystem::path data = tw.dataFolder() / "data";
  std::filesystem::create_directories(game / "Resources/typescript");
  std::filesystem::create_directories(data / "typescript");
  // Registers one thing of each kind and throws in its last statement, when everything is already
  // in place. The callbacks log texts that start with "dead", so one search of the log finds
  // whichever survived. The stored gems value 9 is the part that is meant to remain.
  std::ofstream(data / "typescript/bundle.js") << R"(
      var Debug = host.Engine.Debug, Int = host.Orvo.IntObservableProperty;
      var coins = new Int(100, 'coins', true);
      Int.AddObserver('coins', function (v) { Debug.Log('dead observer ' + v); });
      coins.AddObserver(function (v) { Debug.Log('dead observer ' + v); });
      new host.Orvo.IntPersistentProperty('gems', 0, true).Value = 9;
      host.Template.Timer.Register(0.05, function () { Debug.Log('dead timer'); }, null, true);
      host.Orvo.MessageManager.AddActionToQueue(function () { Debug.Log('dead action'); }, 0);
      host.Orvo.MessageManager.AddActionToQueueWithDelayCycle(function () { Debug.Log('dead action'); }, 0, 3);
      host.GameLogic.TSBridge.ActionInt = function () { Debug.Log('dead slot'); };
      host.Template.InitManager.Instance.JsUpdate = function () { Debug.Log('dead update'); };
      throw new Error('broken download');)";
  // Uses the name 'coins' again, so a leftover global would clash with it. Frame 2 sets the value
  // to 7, which the observer notes, and frame 40 reports. By then about 0.67 s have passed, enough
  // for a surviving 0.05 s timer to have fired many times.
  std::ofstream(game / "Resources/typescript/bundle.js") << R"(
      var Debug = host.Engine.Debug;
      var coins = new host.Orvo.IntObservableProperty(5, 'coins', true);
      var gems = new host.Orvo.IntPersistentProperty('gems', 0, true);
      var seen = [], frames = 0;
      coins.AddObserver(function (v) { seen.push(v); });
      host.Template.InitManager.Instance.JsUpdate = function () {
        frames++;
        if (frames === 2) coins.Value = 7;
        if (frames === 40) {
          Debug.Log('built-in ' + host.Orvo.IntObservableProperty.GetValue('coins') + ' [' + seen.join() +
                    '] gems ' + gems.Value + ' slot ' + (host.GameLogic.TSBridge.ActionInt === null));
          host.Engine.Application.Quit(4);
        }
      };)";
  // The hot update of an earlier run: the switch and the downloaded file's digest.
  Engine::Application::LoadGameFolder(game, data);
  Template::InitManager::SetIsRemoteScript();
  // The digest is taken from the file just written, so it matches the downloaded bundle and the
  // boot accepts it.
  Template::InitManager::SetMd5(Orvo::OrvoCrypto::MD5FromFilePath((data / "typescript/bundle.js").string()));
  // Run loads the game folder again, so the switch and digest must be stored first. Without them
  // the test would prove nothing, hence ASSERT.
  ASSERT_TRUE(Engine::PlayerPrefs::Save());

  RunOptions options;
  options.gameFolder = game;
  options.dataDir = data;
  options.frames = 100;
  // The code 4 comes from the built-in bundle alone; the downloaded one never quits.
  EXPECT_EQ(Runner::Run(options), 4);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "broken download"));
  // Reads as: coins is 7, its observer saw just the change to 7, gems kept the 9 of the failed
  // bundle, and the bridge slot is empty again.
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "built-in 7 [7] gems 9 slot true"));
  EXPECT_FALSE(tw.log().Contains(Engine::LogType::Log, "dead"));
  EXPECT_FALSE(tw.log().Contains(Engine::LogType::Warning, "Duplicated global"));
  EXPECT_FALSE(tw.log().Contains(Engine::LogType::Warning, "disposed"));
}

// A run that ends, by its last frame or by a quit, ends the application as a device does:
// the boot's JsOnDestroy runs and components' destruction steps run.
TEST_F(RunnerRun, TheEndOfARunDestroysTheSceneAndRunsJsOnDestroy) {
  // The two passes differ in how the run ends; the expectations are otherwise the same.
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "last frame");
    tw.log().Clear();
    WriteGame(R"({"objects": [
        {"name": "InitManager", "components": [{"type": "Template.InitManager"}]},
        {"name": "G", "components": [{"type": "Runner.SceneGreeter", "fields": {"message": "hello"}}]}]})");
    // Separate data folders keep what one pass stores away from the other.
    std::filesystem::path data = tw.dataFolder() / (quit ? "data-quit" : "data-frames");
    std::filesystem::create_directories(game / "Resources/typescript");
    // The word "true" or "false" is spliced into the condition. The counter is raised before the
    // && is evaluated, so it counts frames in both passes, but the quit on the fifth happens in
    // just one.
    std::ofstream(game / "Resources/typescript/bundle.js") << std::string(R"(
        var boot = host.Template.InitManager.Instance, frames = 0;
        boot.JsUpdate = function () { if (++frames === 5 && )") + (quit ? "true" : "false") +
                                                                  R"() host.Engine.Application.Quit(0); };
        boot.JsOnDestroy = function () { host.Engine.Debug.Log('bundle destroyed after ' + frames); };)";
    RunOptions options;
    options.gameFolder = game;
    options.dataDir = data;
    options.frames = 20;
    // The script quits with 0, the same code as a run that reaches its last frame.
    EXPECT_EQ(Runner::Run(options), 0);
    // The quit fixes the count at 5. The other pass depends on how many of the 20 frames the
    // script saw, so its number is left open.
    EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log,
                                  quit ? "bundle destroyed after 5" : "bundle destroyed after"));
    EXPECT_FALSE(tw.log().Contains(Engine::LogType::Warning, "disposed"));
    // Looked up after the run has returned, to show that the scene's object is gone.
    EXPECT_EQ(Engine::GameObject::Find("G"), nullptr);
    // Gives the next pass a new world without the pending quit request.
    Engine::World::Reset();
    Engine::Application::ClearQuitRequest();
  }
}

// Runs the same folder three times: with its input, with input switched off, and with a malformed
// script added.
TEST_F(RunnerRun, PlaysTheGamesInputAndStopsOnAMalformedScript) {
  // The mouse position after the run shows that the script played.
  WriteGame(R"({"objects": []})");
  std::filesystem::create_directories(game / "Input");
  std::ofstream(game / "Input" / "move.json")
      << R"({"steps": [{"time": 0.05, "action": "mouse", "position": [12, 34]}]})";
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  // Ten frames at 60 fps last about 0.167 s, so the step at 0.05 s falls inside the run.
  options.frames = 10;
  EXPECT_EQ(Runner::Run(options), 0);
  EXPECT_EQ(Engine::Input::mousePosition(), Engine::Vector3(12, 34, 0));

  // Removes the position left by the first run; otherwise (12, 34) would still be there and the
  // check below would fail.
  Engine::Input::Clear();
  options.noInput = true;
  EXPECT_EQ(Runner::Run(options), 0);
  EXPECT_EQ(Engine::Input::mousePosition(), Engine::Vector3(0, 0, 0));

  // The valid move.json is still beside it, so one malformed script is enough to refuse the run.
  // The message counts steps from 1.
  std::ofstream(game / "Input" / "bad.json") << R"({"steps": [{"time": 1, "action": "fly"}]})";
  options.noInput = false;
  EXPECT_EQ(Runner::Run(options), 1);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "bad.json: step 1: unknown action \"fly\""));
}

// Lists spellings of a scene with the index expected for each, or none. Paths match after
// normalising, a bare name matches a stem, and a difference in letter case or a leading slash does
// not match.
TEST(RunnerScenes, FindsAListedSceneByPathOrName) {
  const std::vector<std::string> listed = {"Scenes/Main.json", "Scenes/Placement.json", "Extra/Main.json"};
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"Scenes/Main.json", 0},
      {"Scenes/Placement.json", 1},
      {"./Scenes/Placement.json", 1},
      {"Scenes/../Scenes/Placement.json", 1},
      {"Placement", 1},
      {"Main", 0},  // the first listed of that name
      {"Extra/Main.json", 2},
      {"Placement.json", std::nullopt},  // a file name without its folder is not a listed path
      {"scenes/placement.json", std::nullopt},
      {"Scenes/Missing.json", std::nullopt},
      {"Missing", std::nullopt},
      {"/Scenes/Placement.json", std::nullopt},
  };
  for (const auto& [scene, index] : cases) EXPECT_EQ(FindListedScene(listed, scene), index) << scene;
}

// The main scene quits with 3 and the second with 4, so the exit code shows which one ran. The two
// input scripts move the mouse to different places and show in the same way which of them played.
TEST_F(RunnerRun, TheSceneOptionRunsAnotherListedScene) {
  WriteGame(R"({"objects": [{"name": "G", "components": [{"type": "Runner.SceneGreeter",
      "fields": {"message": "main scene", "quitAfterSeconds": 0.1, "quitCode": 3}}]}]})");
  // Lists a third scene, Gone.json, whose file is not written, for the refusal further down.
  std::ofstream(game / "app.json")
      << R"({"identifier": "com.example.runner", "scenes": ["Scenes/Main.json", "Scenes/Second.json", "Scenes/Gone.json"]})";
  std::ofstream(game / "Scenes/Second.json") << R"({"objects": [{"name": "G", "components": [{"type":
      "Runner.SceneGreeter", "fields": {"message": "second scene", "quitAfterSeconds": 0.1, "quitCode": 4}}]}]})";
  // The game's own input (timed for the first scene) plays only there; another scene plays the
  // scripts in the folder of its name.
  std::filesystem::create_directories(game / "Input" / "Second");
  std::ofstream(game / "Input" / "move.json")
      << R"({"steps": [{"time": 0.01, "action": "mouse", "position": [12, 34]}]})";
  std::ofstream(game / "Input" / "Second" / "move.json")
      << R"({"steps": [{"time": 0.01, "action": "mouse", "position": [56, 78]}]})";
  RunOptions options;
  options.gameFolder = game;
  options.dataDir = tw.dataFolder() / "data";
  options.frames = 60;
  // The path and the bare name must select the same scene.
  for (const std::string scene : {"Scenes/Second.json", "Second"}) {
    SCOPED_TRACE(scene);
    tw.log().Clear();
    Engine::Input::Clear();
    // Without this the quit of the previous pass would end the next run before its first frame.
    Engine::Application::ClearQuitRequest();
    options.scene = scene;
    EXPECT_EQ(Runner::Run(options), 4);
    EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "second scene"));
    EXPECT_FALSE(tw.log().Contains(Engine::LogType::Log, "main scene"));
    EXPECT_EQ(Engine::Input::mousePosition(), Engine::Vector3(56, 78, 0));
  }
  // Named input files play instead.
  Engine::Input::Clear();
  Engine::Application::ClearQuitRequest();
  // options.scene is still "Second" from the loop, so the second scene runs with the first scene's
  // script: exit code 4, but the mouse at (12, 34).
  options.inputFiles = {game / "Input" / "move.json"};
  EXPECT_EQ(Runner::Run(options), 4);
  EXPECT_EQ(Engine::Input::mousePosition(), Engine::Vector3(12, 34, 0));
  // Emptied so that the refusals below come from the scene and have nothing to do with named input
  // files.
  options.inputFiles.clear();

  // A scene the game does not have, or whose file is gone, is refused before any frame runs.
  for (const std::string scene : {"Scenes/Nope.json", "Nope", "Gone"}) {
    SCOPED_TRACE(scene);
    tw.log().Clear();
    Engine::Application::ClearQuitRequest();
    options.scene = scene;
    EXPECT_EQ(Runner::Run(options), 1);
    // Both greeters' messages contain the word "scene", so this single check shows that neither
    // scene ran.
    EXPECT_FALSE(tw.log().Contains(Engine::LogType::Log, "scene"));
  }
  // The log was cleared at the start of each pass, so this reads the last one. "Gone" has to stay
  // at the end of the list above.
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error,
                                "Scenes/Gone.json is listed in app.json but its file is missing"));
  tw.log().Clear();
  // Run once more by itself, because the loop has already cleared this scene's message.
  options.scene = "Nope";
  EXPECT_EQ(Runner::Run(options), 1);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error,
                                "The game has no scene \"Nope\" (app.json lists Scenes/Main.json, "
                                "Scenes/Second.json, Scenes/Gone.json)"));
}

// The folder "nothing" is not created, so loading fails and Run returns 1 at its first step.
TEST_F(RunnerRun, MissingGameFolderIsAnError) {
  RunOptions options;
  options.gameFolder = tw.dataFolder() / "nothing";
  options.dataDir = tw.dataFolder() / "data";
  EXPECT_EQ(Runner::Run(options), 1);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "Cannot boot"));
}

}  // namespace
}  // namespace Runner
