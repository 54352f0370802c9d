/*
 * Checks the camera's point conversions, rays and main-camera lookup against hand-worked numbers.
 * The fixture sets the screen to 200 x 100, so the aspect is 2, and puts the old facts back
 * afterwards. Cameras sit 10 above the origin looking down, so a point's depth is 10 minus its y,
 * world x runs right and world z runs up the screen.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The facts are shared by the whole process, so a size left behind would leak into later tests.
  CameraTest() : saved_(Application::Facts()) {
    ApplicationFacts facts = saved_;
    facts.screenWidth = 200;
    facts.screenHeight = 100;
    Application::SetFacts(facts);
  }
  ~CameraTest() override { Application::SetFacts(saved_); }

  // Height 10 above the origin, looking straight down.
  Camera* MakeDownCamera(bool orthographic, const char* tag = "MainCamera") {
    GameObject* g = GameObject::Create("cam");
    g->SetTag(tag);
    g->transform()->SetPosition({0, 10, 0});
    g->transform()->SetEulerAngles({90, 0, 0});
    auto* camera = g->AddComponent<Camera>();
    camera->orthographic = orthographic;
    return camera;
  }

  TestWorld tw;
  ApplicationFacts saved_;
};

TEST_F(CameraTest, PixelSizeAndAspectComeFromTheScreen) {
  Camera* camera = MakeDownCamera(true);
  EXPECT_EQ(camera->pixelWidth(), 200);
  EXPECT_EQ(camera->pixelHeight(), 100);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

TEST_F(CameraTest, OrthographicConversions) {
  Camera* camera = MakeDownCamera(true);
  camera->orthographicSize = 5.0f;
  // Looking down, the camera's up is world +z and its right world +x.
  ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  ExpectNear(camera->WorldToViewportPoint({10, 0, 5}), {1, 1, 10});
  // Depth is 10 - 2 = 8. Orthographic x and y do not depend on it, so the point still lands on the
  // lower-left corner.
  ExpectNear(camera->WorldToScreenPoint({-10, 2, -5}), {0, 0, 8});
  ExpectNear(camera->ScreenToWorldPoint({200, 100, 10}), {10, 0, 5});
  ExpectNear(camera->ViewportToScreenPoint({0.25f, 0.5f, 3}), {50, 50, 3});
  ExpectNear(camera->ScreenToViewportPoint({50, 50, 3}), {0.25f, 0.5f, 3});

  Ray ray = camera->ScreenPointToRay({150, 75, 0});
  ExpectNear(ray.direction, {0, -1, 0});
  // Pixel (150, 75) is viewport (0.75, 0.75): half of the half-width 10 gives x 5, half of the
  // half-height 5 gives z 2.5.
  ExpectNear(ray.origin, {5, 10 - camera->nearClipPlane, 2.5f});
}

TEST_F(CameraTest, PerspectiveConversionsRoundTrip) {
  Camera* camera = MakeDownCamera(false);
  camera->fieldOfView = 90.0f;
  // At depth 10 a 90 degree view is 20 high and 40 wide.
  ExpectNear(camera->WorldToViewportPoint({20, 0, 10}), {1, 1, 10});
  // At depth 5 the half-height is 5 * tan(45) = 5 and the half-width 10, so this nearer point
  // reaches the same corner.
  ExpectNear(camera->WorldToViewportPoint({10, 5, 5}), {1, 1, 5});
  for (Vector3 p : {Vector3(3, 1, -2), Vector3(-7, -4, 6), Vector3(0.5f, 9, 0.25f)}) {
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
  }
  Ray ray = camera->ScreenPointToRay({200, 100, 0});
  // The top-right corner lies 2 right and 1 up for each 1 forward, and forward is world -y.
  ExpectNear(ray.direction, Vector3(2, -1, 1).normalized());
  ExpectNear(ray.GetPoint(0), camera->ViewportToWorldPoint({1, 1, camera->nearClipPlane}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeDownCamera(true, "Untagged");
  Camera* inactive = MakeDownCamera(true);
  inactive->gameObject()->SetActive(false);
  Camera* disabled = MakeDownCamera(true);
  disabled->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeDownCamera(true);
  MakeDownCamera(true);
  EXPECT_EQ(Camera::main(), first);
  // This camera was created before first, so it becomes the main one: creation order decides, not
  // the order of enabling.
  disabled->SetEnabled(true);
  EXPECT_EQ(Camera::main(), disabled);
}

TEST_F(CameraTest, ZeroScreenSizeStaysFinite) {
  ApplicationFacts facts = Application::Facts();
  facts.screenWidth = 0;
  facts.screenHeight = 0;
  Application::SetFacts(facts);
  Camera* camera = MakeDownCamera(true);
  Vector3 p = camera->ScreenToWorldPoint({0, 0, 10});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

}  // namespace
}  // namespace Engine
