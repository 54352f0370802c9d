// Runs the sample game headless with its camera input script (a pan with a moving release, a
// pinch, a tap on a truck and a tap on an interface element) and checks what the player would
// see: one world tap, none through the interface, the camera finite at its height with its size
// back in range, and no error line from the taps, the camera or the input but the tap's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "runner/runner.h"

namespace {

class WorldTapsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }
  // The first 20 s, the window of the camera and tap script; the sorted error lines.
  std::vector<std::string> RunWithCameraScript() {
    Runner::RunOptions options;
    options.gameFolder = Engine::TestWorld::SourceDir() / "game";
    options.dataDir = tw.dataFolder() / "data";
    options.frames = 20 * 60;
    options.seed = 1;
    options.inputFiles = {Engine::TestWorld::SourceDir() / "game" / "Input" / "camera.json"};
    // The camera as the last frame left it, before the application ends.
    options.beforeEnd = [this] {
      if (Engine::Camera* camera = Engine::Camera::main()) {
        cameraFound = true;
        cameraPosition = camera->transform()->position();
        cameraSize = camera->orthographicSize;
      }
    };
    EXPECT_EQ(Runner::Run(options), 0);
    auto errors = tw.log().Texts(Engine::LogType::Error);
    std::sort(errors.begin(), errors.end());
    return errors;
  }
  int Count(Engine::LogType type, const std::string& text) {
    int n = 0;
    for (const std::string& line : tw.log().Texts(type)) n += line.find(text) != std::string::npos;
    return n;
  }
  Engine::TestWorld tw;
  bool cameraFound = false;
  Engine::Vector3 cameraPosition;
  float cameraSize = 0;
};

TEST_F(WorldTapsTest, CameraScriptTapsOneTruckAndLeavesTheCameraInRange) {
  std::vector<std::string> played = RunWithCameraScript();

  // Exactly one world tap: the truck's; the tap on the interface element reaches no truck.
  EXPECT_EQ(Count(Engine::LogType::Error, "Hit ------ $"), 1);
  EXPECT_EQ(Count(Engine::LogType::Error, "Hit ------ $Truck1"), 1);
  EXPECT_EQ(Count(Engine::LogType::Log, "[taps] Truck1 tapped"), 1);
  // The pan moved the camera before the first report; the pinch's spring-back ended at the
  // smallest size kept outside a pinch.
  EXPECT_EQ(Count(Engine::LogType::Log, "[taps] camera at (-10.0, 70.0, -35.0)"), 0);
  EXPECT_GE(Count(Engine::LogType::Log, "size 42.0"), 1);

  ASSERT_TRUE(cameraFound);
  Engine::Vector3 p = cameraPosition;
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.y, 70, 1e-3);
  EXPECT_NEAR(p.x, 0, 1e-3);  // the flight took it over the truck
  EXPECT_GE(cameraSize, 42);
  EXPECT_LE(cameraSize, 56);

  // No other error line comes from the taps, the camera or the input than the tap's own.
  for (const std::string& text : played) {
    if (text == "Hit ------ $Truck1") continue;
    for (const char* source : {"RayManager", "CameraMoverAndZoomer", "Hit ------", "no screen point", "input",
                               "tap handler", "Register ->"}) {
      EXPECT_EQ(text.find(source), std::string::npos) << "unexpected error line: " << text;
    }
  }
  EXPECT_EQ(tw.log().Count(Engine::LogType::Exception), 0u);
}

}  // namespace
