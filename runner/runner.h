// The headless runner behind `roadnest run <game-folder>`: boots the game folder's app.json and
// first scene and steps frames with a fixed delta. main.cpp only forwards to RunnerMain.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
class ScriptRegistry;
}  // namespace Engine

namespace Runner {

struct RunOptions {
  std::filesystem::path gameFolder;
  // Default: three simulated minutes at the frame rate.
  std::optional<int64_t> frames;
  double fps = 60.0;
  std::optional<std::filesystem::path> dataDir;
  std::optional<int32_t> seed;
  float timeScale = 1.0f;
  // Runs after the last frame, before the application ends and its objects are destroyed
  // (tests read the world here).
  std::function<void()> beforeEnd;
  // Wall-clock seconds that each frame may wait for HTTP transfers in flight before it runs,
  // so runs against a local server repeat although the frame clock is not wall time.
  double httpSettle = 0.0;
  // The current culture's name ("de-DE", "" for the invariant one); none: the culture of
  // app.json's systemLanguage.
  std::optional<std::string> culture;
  // Input scripts to play (--input, repeatable); with none, <game>/Input/*.json in name order.
  std::vector<std::filesystem::path> inputFiles;
  // --no-input: play no input script at all.
  bool noInput = false;
  // --scene: the scene to load instead of app.json's first, as app.json lists it
  // ("Scenes/Placement.json") or by its name ("Placement").
  std::optional<std::string> scene;

  int64_t FrameCount() const;
};

// Parses the words after "run"; ArgumentError names the bad word.
RunOptions ParseRunArguments(const std::vector<std::string>& args);

// The index in app.json's scene list of `scene` (a listed path, compared after normalising, or a
// listed file's stem); none when the game does not have it.
std::optional<int> FindListedScene(const std::vector<std::string>& listed, const std::string& scene);

// Registers every library's components; later libraries add their Register... call here.
void RegisterAllComponents(Engine::ComponentRegistry& registry);
// Registers every library's script-visible members; the boot's script engines read them.
void RegisterAllBindings(Engine::ScriptRegistry& registry);

// One run: the exit code of Application::Quit, or 0 after the last frame; 1 when the game
// folder cannot be booted (logged). The run ends as a device ends the application (every
// object is destroyed, so destruction steps run), then saves the preferences.
int Run(const RunOptions& options);

// The command line: "run <game-folder> [options]"; prints usage to `err` and gives 2 on misuse.
int RunnerMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Runner
