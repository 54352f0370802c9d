/*
 * Turns command-line words into a run of a game folder and an exit code. RunnerMain picks the
 * command, and for "run" it passes ParseRunArguments' options to Run. Run loads the folder, resets
 * what an earlier run in the same process left in global state, then loads a scene and steps
 * frames on a clock it advances by hand. After the loop it ends the application, saves the
 * preferences and takes its clocks away again. The order matters: the folder's facts feed the
 * set-up, and both registries are filled before the scene loads.
 */
#include "runner/runner.h"

#include <charconv>
#include <cmath>

#include "core/core_bindings.h"
#include "core/register_core.h"
#include "host/download_manager.h"
#include "host/init_manager.h"
#include "host/register_content.h"
#include "host/register_host.h"
#include "persistence/persistence_bindings.h"
#include "platform/assets/addressables.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/http/http_client.h"
#include "platform/physics/register_physics.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_registry.h"
#include "platform/sdk/sdk_stand_ins.h"
#include "platform/text/culture_info.h"
#include "platform/text/date_time.h"
#include "platform/ui/register_ui.h"
#include "platform/waypoints/register_waypoints.h"
#include "presentation/audio_3d_source.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"
#include "runner/author_command.h"
#include "runner/content_commands.h"
#include "runner/dts_command.h"
#include "runner/input_script.h"
#include "runner/placement_reporter.h"
#include "runner/sample_panel_log.h"
#include "runner/sample_truck_driver.h"
#include "runner/scene_greeter.h"
#include "services/register_services.h"
#include "world/register_world_ambient.h"
#include "world/register_world_authoring.h"
#include "world/register_world_runs.h"
#include "world/register_world_taps.h"
#include "world/register_world_tasks.h"
#include "world/register_world_tests.h"
#include "world/register_world_trucks.h"

namespace Runner {

namespace {

// Goes to the output stream when help is asked for, and to the error stream when the command line
// is wrong.
constexpr const char* kUsage =
    "usage: roadnest run <game-folder> [--frames N] [--fps F] [--data DIR] [--seed S] [--time-scale X]\n"
    "                            [--http-settle SECONDS] [--culture NAME]\n"
    "                            [--input FILE]... [--no-input] [--scene FILE]\n"
    "       roadnest dts [out-file]\n"
    "       roadnest encipher <game-folder> <in-file> <out-file>\n"
    "       roadnest csv2json <game-folder> <sheet.csv>\n"
    "       roadnest author <scene-file> <object-path> create-path | set <Property>=<value>\n";

// The whole text must be consumed, so "10x" fails because parsing stops before the end. T sets the
// range: 3000000000 does not fit the int32_t of --seed and is refused. For floating types
// from_chars also accepts "inf" and "nan", so callers check for those themselves.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) throw Engine::ArgumentError("Bad value for " + option + ": " + text);
  return value;
}

}  // namespace

// An explicit count wins, even 0. Otherwise 180 simulated seconds are rounded to whole frames:
// 29.97 fps gives 5394.6, so 5395.
int64_t RunOptions::FrameCount() const {
  if (frames) return *frames;
  return static_cast<int64_t>(std::llround(180.0 * fps));
}

// Walks the words once, with options and the game folder in either order. A repeated option
// overwrites its earlier value, except --input, which collects files.
RunOptions ParseRunArguments(const std::vector<std::string>& args) {
  RunOptions options;
  bool haveFolder = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Moves i onto the value, so the loop's own ++i then steps past it. The value is taken as it
    // stands, which lets "--seed -5" through although it starts with a dash. word stays bound to
    // the option, so messages still name it.
    auto next = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw Engine::ArgumentError("Missing value after " + word);
      return args[++i];
    };
    if (word == "--frames") {
      options.frames = ParseNumber<int64_t>(word, next());
      if (*options.frames < 0) throw Engine::ArgumentError("--frames must not be negative");
    } else if (word == "--fps") {
      options.fps = ParseNumber<double>(word, next());
      // Written as a negated comparison because NaN compares false with everything; "fps <= 0"
      // would let it through. Zero must be refused, since Run divides by this value.
      if (!(options.fps > 0.0) || !std::isfinite(options.fps))
        throw Engine::ArgumentError("--fps must be positive");
    } else if (word == "--data") {
      options.dataDir = std::filesystem::path(next());
    } else if (word == "--seed") {
      options.seed = ParseNumber<int32_t>(word, next());
    } else if (word == "--time-scale") {
      options.timeScale = ParseNumber<float>(word, next());
      // Zero is allowed here, unlike for --fps.
      if (!(options.timeScale >= 0.0f) || !std::isfinite(options.timeScale)) {
        throw Engine::ArgumentError("--time-scale must not be negative");
      }
    } else if (word == "--http-settle") {
      options.httpSettle = ParseNumber<double>(word, next());
      if (!(options.httpSettle >= 0.0) || !std::isfinite(options.httpSettle)) {
        throw Engine::ArgumentError("--http-settle must not be negative");
      }
    } else if (word == "--culture") {
      options.culture = next();
      // Checked while parsing because Run would otherwise fall back to the system language for a
      // name it cannot find.
      if (!Engine::CultureInfo::Find(*options.culture))
        throw Engine::ArgumentError("Unknown culture " + *options.culture +
                                    " (en-US, de-DE, fr-FR, zh-CN or \"\")");
    } else if (word == "--input") {
      options.inputFiles.emplace_back(next());
    } else if (word == "--no-input") {
      options.noInput = true;
    } else if (word == "--scene") {
      options.scene = next();
      if (options.scene->empty()) throw Engine::ArgumentError("--scene needs a scene of the game");
    } else if (!word.empty() && word[0] == '-') {
      // Comes after the known options, so a mistyped one is reported instead of being taken for
      // the game folder.
      throw Engine::ArgumentError("Unknown option " + word);
    } else if (!haveFolder) {
      options.gameFolder = word;
      haveFolder = true;
    } else {
      throw Engine::ArgumentError("Unexpected argument " + word);
    }
  }
  if (!haveFolder) throw Engine::ArgumentError("Missing the game folder");
  // Tested after the loop so that the order of the two options makes no difference.
  if (options.noInput && !options.inputFiles.empty())
    throw Engine::ArgumentError("--input and --no-input exclude each other");
  return options;
}

// Compares paths by their text, without looking at the disk: "./Scenes/Placement.json" normalises
// to "Scenes/Placement.json" and matches. Full paths are tried over the whole list before names,
// so an exact path is not lost to an earlier scene with the same stem.
std::optional<int> FindListedScene(const std::vector<std::string>& listed, const std::string& scene) {
  const std::filesystem::path wanted = std::filesystem::path(scene).lexically_normal();
  for (size_t i = 0; i < listed.size(); ++i) {
    if (std::filesystem::path(listed[i]).lexically_normal() == wanted) return static_cast<int>(i);
  }
  // A bare name (no folder, no extension) matches a listed file's stem, as scripts name scenes.
  if (!wanted.has_parent_path() && !wanted.has_extension()) {
    // The first match wins: with Scenes/Main.json and Extra/Main.json listed in that order, "Main"
    // gives index 0, and the other needs its path.
    for (size_t i = 0; i < listed.size(); ++i) {
      if (std::filesystem::path(listed[i]).stem() == wanted) return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

// Run calls this on the process-wide registry at each run without clearing it first, so the
// Register calls must tolerate being repeated.
void RegisterAllComponents(Engine::ComponentRegistry& registry) {
  Engine::RegisterPlatformEngine(registry);
  RegisterRunner(registry);
  Engine::RegisterPlatformPhysics(registry);
  Engine::RegisterPlatformRender(registry);
  Engine::RegisterPlatformCamera(registry);
  Engine::RegisterPlatformUi(registry);
  Engine::RegisterPlatformWaypoints(registry);
  Engine::RegisterPlatformAudio(registry);
  Engine::RegisterPlatformParticles(registry);
  RegisterWorldTrucks(registry);
  RegisterWorldRuns(registry);
  RegisterWorldTasks(registry);
  RegisterWorldTaps(registry);
  RegisterWorldTests(registry);
  RegisterWorldAmbient(registry);
  RegisterWorldAuthoring(registry);
  RegisterSampleTruckDriver(registry);
  RegisterSamplePanelLog(registry);
  RegisterPlacementReporter(registry);
  RegisterCore(registry);
  RegisterServices(registry);
  RegisterHost(registry);
  RegisterContent(registry);
  RegisterPresentation(registry);
  // Later libraries register here.
}

// Run clears the global script registry just before this call, so the members are added to an
// empty one.
void RegisterAllBindings(Engine::ScriptRegistry& registry) {
  Engine::RegisterEngineBindings(registry);
  RegisterPersistenceBindings(registry);
  RegisterCoreBindings(registry);
  RegisterServicesBindings(registry);
  RegisterHostBindings(registry);
  RegisterContentBindings(registry);
  RegisterWorldTrucksBindings(registry);
  RegisterWorldTapsBindings(registry);
  RegisterWorldRunsBindings(registry);
  RegisterWorldTasksBindings(registry);
  RegisterWorldTestsBindings(registry);
  RegisterWorldAmbientBindings(registry);
  RegisterPresentationBindings(registry);
}

// Failures before the clocks are installed return 1 straight away. Later ones set exitCode and
// fall through, so the ending steps still run.
int Run(const RunOptions& options) {
  using namespace Engine;
  // Must come first: the layers, scene list and system language below are read from the facts it
  // loads.
  try {
    Application::LoadGameFolder(options.gameFolder, options.dataDir);
  } catch (const std::exception& e) {
    Log::Error(std::string("Cannot boot the game folder: ") + e.what());
    return 1;
  }
  const ApplicationFacts& facts = Application::Facts();
  LayerMask::SetLayerNames(std::vector<std::string>(facts.layers.begin(), facts.layers.end()));
  Resources::SetRoot(options.gameFolder);
  std::vector<std::filesystem::path> scenes;
  // Keeps the order of facts.scenes, so one index serves both lists: the full path here and the
  // listed text there.
  for (const auto& scene : facts.scenes) scenes.push_back(options.gameFolder / scene);
  SceneManager::SetSceneList(scenes);
  // Without a seed the generator's state is left alone here.
  if (options.seed) Random::InitState(*options.seed);
  // Number and date texts follow the device's language, as they do on a device.
  const CultureInfo* culture = options.culture ? CultureInfo::Find(*options.culture) : nullptr;
  CultureInfo::SetCurrentCulture(
      culture ? *culture : CultureInfo::ForLanguage(SystemLanguageName(facts.systemLanguage)));
  Time::SetTimeScale(options.timeScale);
  RegisterAllComponents(ComponentRegistry::Instance());
  // The registry outlives a run, so it is emptied before being filled again.
  ScriptRegistry::Global().Clear();
  RegisterAllBindings(ScriptRegistry::Global());
  ResetSdkStandIns();
  Template::InitManager::ResetStatics();  // no failure of an earlier run in this process
  // A run is the life of a process: the asset catalogue and the completed download groups of
  // an earlier run in this process (another game folder, another data folder) do not carry over.
  Addressables::Reset();
  Template::DownloadManager::ResetStatics();
  Orvo::Audio3DSource::StopAudio = false;  // an earlier run's sound switch does not carry over
  // Guards the default index 0, which would otherwise point past the end of the list.
  if (scenes.empty()) {
    Log::Error("app.json lists no scenes");
    return 1;
  }
  int sceneIndex = 0;
  if (options.scene) {
    // Searches the listed texts, not the joined paths, because the option is written the way
    // app.json writes it.
    std::optional<int> found = FindListedScene(facts.scenes, *options.scene);
    if (!found) {
      std::string listed;
      for (const auto& scene : facts.scenes) listed += (listed.empty() ? "" : ", ") + scene;
      Log::Error("The game has no scene \"" + *options.scene + "\" (app.json lists " + listed + ")");
      return 1;
    }
    sceneIndex = *found;
    // Refuses a listed scene whose file is gone before input is read or a frame runs.
    if (!std::filesystem::is_regular_file(scenes[sceneIndex])) {
      Log::Error("The scene " + facts.scenes[sceneIndex] + " is listed in app.json but its file is missing");
      return 1;
    }
  }

  InputScript input;
  try {
    // The game's own input scripts are timed for its first scene; another scene's lie in a
    // folder of its name.
    const std::filesystem::path folder =
        sceneIndex == 0
            ? std::filesystem::path("Input")
            : std::filesystem::path("Input") / std::filesystem::path(facts.scenes[sceneIndex]).stem();
    // Read before the clocks are replaced, so a malformed script can return at once with no clock
    // to put back.
    input = InputScript::ForRun(options.gameFolder, options.inputFiles, options.noInput, folder);
  } catch (const std::exception& e) {
    Log::Error(std::string("Cannot play the input: ") + e.what());
    return 1;
  }

  World& world = World::Current();
  ManualClock clock;
  // The world holds a pointer to a local variable, and the DateTime function below refers to the
  // same one. Both must be cleared before this function returns.
  world.SetClock(&clock);
  // Wall-clock rules (dates, spans away) follow the simulated time from the start of the run.
  const int64_t startTicks = DateTime::UtcNow().Ticks();
  // startTicks was read while the previous clock was still in place. There are 1e7 ticks to a
  // second, so half a simulated second adds 5,000,000.
  DateTime::SetClock(
      [&clock, startTicks] { return startTicks + static_cast<int64_t>(std::llround(clock.Now() * 1e7)); });
  int exitCode = 0;
  try {
    SceneManager::LoadScene(sceneIndex);
    const double delta = 1.0 / options.fps;
    const int64_t frames = options.FrameCount();
    for (int64_t frame = 0; frame < frames; ++frame) {
      // Tested before a frame, so the frame that asks to quit is completed and no other follows. A
      // request already pending at the start means no frame runs.
      if (Application::QuitRequested()) break;
      if (options.httpSettle > 0.0) HttpClient::Settle(options.httpSettle);
      // Time moves before input is fed and the frame runs: at 60 fps the first frame sees about
      // 0.0167 s, so a step timed 0.01 is already due.
      clock.Advance(delta);
      // Steps are timed from the start of the run, which is clock time 0.
      input.FeedUntil(clock.Now());
      world.RunFrame();
      // Tested after the frame, since the boot fails while frames run.
      if (Template::InitManager::StartFailed()) {
        Log::Error("The run stops: the boot ended without a script bundle");
        exitCode = 1;
        break;
      }
    }
    // Reached after the last frame, a quit or a failed boot, but skipped when an exception left
    // the loop.
    if (options.beforeEnd) options.beforeEnd();
  } catch (const std::exception& e) {
    Log::Error(std::string("The run stopped: ") + e.what());
    exitCode = 1;
  }
  // The application ends as on a device: the scenes and the objects kept across loads are
  // destroyed, so destruction steps (the boot's JsOnDestroy among them) run.
  try {
    // Has its own try so that a failing destruction step does not skip saving the preferences or
    // removing the clocks.
    world.EndApplication();
  } catch (const std::exception& e) {
    Log::Error(std::string("Ending the application failed: ") + e.what());
    exitCode = 1;
  }
  // A failure keeps its 1 even if the game also asked to quit with another code.
  if (auto code = Application::QuitRequested(); code && exitCode == 0) exitCode = *code;
  // Saved after the destruction steps so that what they store is included. A failed save is a
  // warning and does not change the exit code.
  if (!PlayerPrefs::Save()) Log::Warning("The preferences could not be saved");
  // From here global state is put back, because another run may follow in this process.
  world.SetClock(nullptr);
  DateTime::SetClock({});
  CultureInfo::ResetCurrentCulture();
  HttpClient::Reset();
  return exitCode;
}

// Gives 2 for misuse, 0 for requested help, and otherwise what the chosen command returns. The
// command word is cut off before the rest is handed on.
int RunnerMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << kUsage;
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "dts") return DtsMain(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  if (args[0] == "encipher")
    return EncipherMain(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  if (args[0] == "csv2json") {
    Engine::Log::SetEcho(true);
    return Csv2JsonMain(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
  if (args[0] == "author") {
    Engine::Log::SetEcho(true);
    return AuthorMain(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
  if (args[0] != "run") {
    err << "Unknown command " << args[0] << "\n" << kUsage;
    return 2;
  }
  RunOptions options;
  // Bad words are the user's mistake, so they are answered with the message and the usage text
  // instead of a log line.
  try {
    options = ParseRunArguments(std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const Engine::ArgumentError& e) {
    err << e.what() << "\n" << kUsage;
    return 2;
  }
  // Set after parsing, so a rejected command line does not change the log's echo.
  Engine::Log::SetEcho(true);
  return Run(options);
}

}  // namespace Runner
