/*
 * Gives each test a clean engine: the constructor resets the world and the shared registries,
 * starts capturing the log and makes a private data folder. Step then drives the world by hand,
 * and the destructor undoes the setup. The world and registries are process-wide, so two fixtures
 * alive at once would reset each other's state.
 */
#include "platform/engine/test_world.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/engine/layer_mask.h"
#include "platform/engine/quality_settings.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"

namespace Engine {

namespace {

// The process id keeps parallel test processes apart and the counter keeps fixtures within one
// process apart. When the folder exists already, create_directory returns false without an error,
// so the loop tries the next number.
std::filesystem::path MakeTempFolder() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto dir = base / ("roadnest-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) return dir;
    if (ec) throw IOError("Cannot create a temporary folder under " + base.string() + ": " + ec.message());
  }
}

// The world goes first, so that destruction callbacks still run with the component types and
// resources in place.
void ResetAll() {
  World::Reset();
  ComponentRegistry::Instance().Reset();
  RegisterPlatformEngine(ComponentRegistry::Instance());
  Resources::Reset();
  LayerMask::Reset();
  QualitySettings::Reset();
  SceneManager::SetSceneList({});
}

}  // namespace

TestWorld::TestWorld() {
  ResetAll();
  log_ = std::make_unique<LogCapture>();
  dataFolder_ = MakeTempFolder();
}

TestWorld::~TestWorld() {
  World::Reset();
  // Released only after the world, so errors logged by destruction callbacks still reach the
  // capture.
  log_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataFolder_, ec);
}

// The clock must move before the frame, because RunFrame takes its delta from the clock's change
// since the previous frame.
void TestWorld::Step(int frames, double delta) {
  for (int i = 0; i < frames; ++i) {
    clock().Advance(delta);
    world().RunFrame();
  }
}

std::filesystem::path TestWorld::SourceDir() {
  const char* dir = std::getenv("ROADNEST_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::string TestWorld::ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The small tolerance stops rounding in the summed deltas from costing an extra frame. Delta must
// be above zero for the loop to end.
void TestWorld::StepSeconds(double seconds, double delta) {
  double start = clock().Now();
  while (clock().Now() - start < seconds - 1e-9) Step(1, delta);
}

}  // namespace Engine
