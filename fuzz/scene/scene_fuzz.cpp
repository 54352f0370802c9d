// Scene files: the input is written as a scene file of the build list and loaded as the game
// loads it, with every component type of the host registered; its roots are copied, then two
// frames run. A scene that does not load is logged or raises FormatError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/script/script_registry.h"
#include "runner/runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  Runner::RegisterAllComponents(Engine::ComponentRegistry::Instance());
  Runner::RegisterAllBindings(Engine::ScriptRegistry::Global());
  Engine::SceneManager::SetSceneList({Fuzz::TempFolder() / "Fuzz.json"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(Fuzz::TempFolder() / "Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Engine::World& world = Engine::World::Current();
  try {
    Engine::SceneManager::LoadScene(0);
    // Copies of every root: each component's copy step meets the loaded field values.
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (root->alive()) Engine::Instantiate(root);
    }
    for (int frame = 0; frame < 2; ++frame) {
      world.manualClock().Advance(1.0 / 60.0);
      world.RunFrame();
    }
  } catch (const Engine::FormatError&) {
  }
  Engine::World::Reset();
  return 0;
}
