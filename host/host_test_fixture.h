// The host tests' fixture: a headless world with a manual clock and captured log, application
// facts pointing at a temporary game folder and data folder, an asset catalogue with the
// "LoadingPanel" template, fresh SDK stand-ins and every binding registered globally.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/observable_property.h"
#include "host/init_manager.h"
#include "host/javascript_launcher.h"
#include "host/register_host.h"
#include "host/ts_bridge.h"
#include "persistence/persistence_bindings.h"
#include "platform/assets/addressables.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/http/http_client.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_registry.h"
#include "platform/sdk/sdk_stand_ins.h"
#include "services/app_analytics_readiness.h"
#include "services/orvo_analytics.h"

namespace HostTesting {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file. Binary mode keeps line ends as
// given, so a digest or a text comparison sees exactly the bytes passed in.
inline void WriteFile(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class HostTest : public ::testing::Test {
 protected:
  // Much of what is set here is process-wide and outlives a single test, so it is reset on the way
  // in as well as in the destructor; a test then starts from the same state whatever ran before
  // it.
  HostTest() {
    game = world.dataFolder() / "game";
    data = world.dataFolder() / "data";
    fs::create_directories(game);
    fs::create_directories(data);
    Engine::ApplicationFacts facts;
    facts.dataPath = game.string();
    facts.streamingAssetsPath = (game / "StreamingAssets").string();
    facts.persistentDataPath = data.string();
    Engine::Application::SetFacts(facts);
    Engine::Resources::SetRoot(game);
    Engine::PlayerPrefs::DeleteAll();
    // The boot's warm-up asks for the key "LoadingPanel", so the catalogue and the template file
    // behind it must exist before a boot wakes.
    WriteFile(game / "Addressables/catalog.json", R"({"groups": [{"name": "Base", "entries": [
        {"key": "LoadingPanel", "type": "GameObject", "file": "LoadingPanel.prefab"}]}]})");
    WriteFile(game / "Addressables/LoadingPanel.prefab", R"({"name": "LoadingPanel"})");
    Engine::Addressables::Reset();
    Engine::Addressables::SetCacheFolder(data / "cache");
    Engine::HttpClient::Reset();
    Engine::ResetSdkStandIns();
    AppAnalyticsReadiness::Reset();
    Template::InitManager::ResetStatics();
    Template::JavaScriptLauncher::ResetStatics();
    GameLogic::TSBridge::ClearSlots();
    OrvoAnalytics::LogEventActionP1 = nullptr;
    OrvoAnalytics::LogEventActionP2 = nullptr;
    OrvoAnalytics::LogEventActionP3 = nullptr;
    Orvo::ObservableProperty<bool>::UnregisterAll();
    // The registry is global, so it is emptied before the three sets of script bindings are
    // registered again.
    Engine::ScriptRegistry& scripts = Engine::ScriptRegistry::Global();
    scripts.Clear();
    Engine::RegisterEngineBindings(scripts);
    RegisterPersistenceBindings(scripts);
    RegisterHostBindings(scripts);
    RegisterHost(world.registry());
  }
  // The world is reset ahead of the statics, slots and registry that its components use. The
  // fixture's members are still alive during this body.
  ~HostTest() override {
    Engine::World::Reset();
    Engine::HttpClient::Reset();
    Template::InitManager::ResetStatics();
    Template::JavaScriptLauncher::ResetStatics();
    GameLogic::TSBridge::ClearSlots();
    AppAnalyticsReadiness::Reset();
    Engine::ResetSdkStandIns();
    Engine::Addressables::Reset();
    Engine::ScriptRegistry::Global().Clear();
    Engine::PlayerPrefs::DeleteAll();
    Engine::Application::Reset();
  }

  // The built-in bundle lies under the game folder, where RunScript looks by default; the remote
  // one lies under the persistent data folder, where TryRemoteBundle looks once the remote flag is
  // set.
  void WriteBundle(std::string_view text) { WriteFile(game / "Resources/typescript/bundle.js", text); }
  void WriteRemoteBundle(std::string_view text) { WriteFile(data / "typescript/bundle.js", text); }

  // With debug off the boot takes the RunScript path, which starts its engine with port -1; the
  // port given here then only serves as a value that scripts can read and change.
  Template::InitManager* AddBoot(bool debug = false, int port = 8080) {
    Engine::GameObject* object = Engine::GameObject::Create("InitManager");
    // Fields first, as a scene sets them before the component wakes.
    object->SetActive(false);
    auto* boot = object->AddComponent<Template::InitManager>();
    boot->DebugScript = debug;
    boot->DebuggerPort = port;
    // Awake starts the boot sequence, so both fields must be in place by this point.
    object->SetActive(true);
    return boot;
  }

  // Steps until the completion line is logged or the frames run out.
  bool StepUntilBooted(int frames = 10) {
    for (int i = 0; i < frames; ++i) {
      // The completion line is written at Error level, hence the level in the search. Checking
      // before stepping spends no frame on a world that has booted already, and the check after
      // the loop catches a line written by the last step.
      if (world.log().Contains(Engine::LogType::Error, "InitManager初始化完成")) return true;
      world.Step();
    }
    return world.log().Contains(Engine::LogType::Error, "InitManager初始化完成");
  }

  // Declared first, so it exists before the constructor body asks it for its data folder, and it
  // is destroyed after the other members.
  Engine::TestWorld world;
  fs::path game;
  fs::path data;
};

}  // namespace HostTesting
