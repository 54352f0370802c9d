// Engine::TestWorld: the fixture every subsystem's tests build on: a fresh world and
// registries, a manual clock, a captured log and a temporary data folder, with helpers that
// step frames with a fixed delta. Not a gtest fixture itself; hold one as a member.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Engine {

class TestWorld {
 public:
  // Resets the world, the component registry (then registers the engine's own types), the
  // resources, the layer table and the time settings.
  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() { return World::Current(); }
  ManualClock& clock() { return World::Current().manualClock(); }
  LogCapture& log() { return *log_; }
  ComponentRegistry& registry() { return ComponentRegistry::Instance(); }
  // Created empty for this fixture, removed with it.
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Advances the clock by delta seconds, then runs one frame; repeated frames times.
  void Step(int frames = 1, double delta = 1.0 / 60.0);
  // Frames of delta until at least seconds of real time passed.
  void StepSeconds(double seconds, double delta = 1.0 / 60.0);

  // The source checkout that tests read the game folder and the docs from: ROADNEST_SOURCE_DIR,
  // which CTest sets, else the working folder.
  static std::filesystem::path SourceDir();
  // The whole file as bytes; empty when it cannot be read.
  static std::string ReadAll(const std::filesystem::path& file);

 private:
  std::unique_ptr<LogCapture> log_;
  std::filesystem::path dataFolder_;
};

}  // namespace Engine
