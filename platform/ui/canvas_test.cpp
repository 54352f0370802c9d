/*
 * Checks where a canvas puts its root rectangle in each render mode, which camera it reports, and
 * how RectTransformUtility converts between screen and local points. The tests build their scene
 * through the shared UiWorld fixture, whose screen is 200 by 100 pixels, so the expected corners
 * follow from that size. Placement is forced with Place() or left to a frame step, and corners are
 * read afterwards.
 */
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_test_support.h"

namespace Engine {
namespace {

// The default tolerance suits pixel-sized values; a caller whose numbers pass through a camera and
// a scaled transform gives a wider one.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class CanvasTest : public ::testing::Test {
 protected:
  UiWorld ui;
};

TEST_F(CanvasTest, ModeZeroRootIsTheScreenInPixels) {
  Canvas* canvas = ui.MakeCanvas("Canvas");
  canvas->scaleFactor = 2.0f;
  canvas->Place();
  auto* root = RectTransform::Of(canvas->gameObject());
  // The rectangle is in interface units: 200 / 2 by 100 / 2 gives 100 by 50, centred on the pivot.
  // The world corners below are still in pixels, because the scale of 2 brings it back to 200 by
  // 100.
  EXPECT_EQ(root->rect(), Rect(-50, -25, 100, 50));
  auto corners = root->GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(0, 0, 0));
  EXPECT_EQ(corners[2], Vector3(200, 100, 0));

  // A full-screen child follows a screen size change on the next frame.
  Image* full = ui.MakeElement("Full", canvas, {0, 0}, {0, 0});
  full->rectTransform()->SetAnchorMin({0, 0});
  full->rectTransform()->SetAnchorMax({1, 1});
  ApplicationFacts facts = Application::Facts();
  facts.screenWidth = 400;
  Application::SetFacts(facts);
  // The new width reaches the canvas when the frame step places it, so the child's corner is right
  // only after this step.
  ui.tw.Step();
  EXPECT_EQ(full->rectTransform()->GetWorldCorners()[2], Vector3(400, 100, 0));
}

TEST_F(CanvasTest, ModeOneFillsTheCameraViewAtPlaneDistance) {
  Camera* camera = ui.MakeCamera(true);
  camera->orthographicSize = 5.0f;
  Canvas* canvas = ui.MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera);
  canvas->worldCamera = camera;
  canvas->planeDistance = 20.0f;
  canvas->Place();
  auto corners = RectTransform::Of(canvas->gameObject())->GetWorldCorners();
  // An orthographic size of 5 is half the view's height, and the 2:1 screen makes half the width
  // 10. The plane lies 20 in front of a camera at z -10, hence z 10.
  EXPECT_NEAR(corners[0].x, -10.0f, 1e-4f);
  EXPECT_NEAR(corners[0].y, -5.0f, 1e-4f);
  EXPECT_NEAR(corners[0].z, 10.0f, 1e-4f);
  EXPECT_NEAR(corners[2].x, 10.0f, 1e-4f);
  EXPECT_EQ(canvas->eventCamera(), camera);
  // Projecting the top right corner back must give the top right of the screen, which proves the
  // rectangle fills the view exactly.
  Vector3 screen = camera->WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(screen.x, 200.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 100.0f, 1e-3f);

  canvas->worldCamera = nullptr;  // without a camera: the screen, as in mode 0
  canvas->Place();
  EXPECT_EQ(canvas->eventCamera(), nullptr);
  EXPECT_EQ(RectTransform::Of(canvas->gameObject())->GetWorldCorners()[2], Vector3(200, 100, 0));
}

TEST_F(CanvasTest, WorldSpaceUsesItsCameraOrTheMainOne) {
  Camera* main = ui.MakeCamera(false);
  Canvas* canvas = ui.MakeCanvas("World", RenderMode::WorldSpace);
  EXPECT_EQ(canvas->eventCamera(), main);
  GameObject* nested = GameObject::Create("Nested");
  nested->transform()->SetParent(canvas->transform(), false);
  auto* inner = nested->AddComponent<Canvas>();
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), canvas);
  // The inner canvas still has the default mode 0, which alone would give no camera; the answer
  // comes from its root's WorldSpace mode.
  EXPECT_EQ(inner->eventCamera(), main);
}

TEST_F(CanvasTest, ScreenPointToLocalPointRoundTripsThroughEachKindOfCamera) {
  for (bool orthographic : {true, false}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera* camera = ui.MakeCamera(orthographic);
    Canvas* canvas = ui.MakeCanvas("World", RenderMode::WorldSpace);
    // The offset, the turn and the small scale together make a conversion that skips a part of the
    // transform miss the expected point.
    canvas->transform()->SetPosition({1, 2, 5});
    canvas->transform()->SetEulerAngles({0, 30, 0});
    canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* rect = RectTransform::Of(canvas->gameObject());
    for (Vector2 local : {Vector2(0, 0), Vector2(40, -30), Vector2(-45, 49)}) {
      Vector3 world = rect->transform()->TransformPoint({local.x, local.y, 0});
      Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, world);
      Vector2 back;
      ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, back));
      // At a scale of 0.01 this tolerance of 0.05 local units is 0.0005 world units.
      ExpectNear(back, local, 0.05f);
    }
    // Both objects go before the next pass, so the perspective round does not run beside the
    // orthographic camera and its canvas.
    DestroyImmediate(camera->gameObject());
    DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(CanvasTest, ConversionFailsWhenTheRayMissesThePlane) {
  Camera* camera = ui.MakeCamera(true);
  Canvas* canvas = ui.MakeCanvas("World", RenderMode::WorldSpace);
  auto* rect = RectTransform::Of(canvas->gameObject());
  // Starts at a value that is not zero, so the check after the failed call shows that failure
  // writes zero to the output.
  Vector2 local{7, 7};
  canvas->transform()->SetPosition({0, 0, -20});  // behind the camera
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {100, 50}, camera, local));
  EXPECT_EQ(local, Vector2(0, 0));
  canvas->transform()->SetPosition({0, 0, 5});
  // A quarter turn about y lays the plane along the view direction, so the ray runs parallel to it
  // and has no single crossing point.
  canvas->transform()->SetEulerAngles({0, 90, 0});  // edge-on
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {100, 50}, camera, local));
  // Without a camera the screen point is x and y.
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), Vector2(3, 4));
}

TEST_F(CanvasTest, RectangleContainsScreenPointIsHalfOpen) {
  Canvas* canvas = ui.MakeCanvas("Canvas");
  Image* box = ui.MakeElement("Box", canvas, {0, 0}, {20, 10});  // x 90..110, y 45..55
  RectTransform* rect = box->rectTransform();
  struct Case {
    Vector2 point;
    bool inside;
  } cases[] = {{{90, 45}, true},   {{109.9f, 54.9f}, true}, {{110, 50}, false},
               {{100, 55}, false}, {{89.9f, 50}, false},    {{100, 44.9f}, false}};
  // The left and bottom edges belong to the rectangle, the right and top ones do not: x 90 is
  // inside and x 110 outside. Two boxes that share an edge therefore do not both claim a point on
  // it.
  for (const Case& c : cases) {
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.point), c.inside)
        << c.point.x << ", " << c.point.y;
  }
  // Scaled to nothing on one axis (or under a parent that is), it covers no point, not every one.
  for (Vector3 scale : {Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(0, 1, 1)}) {
    box->transform()->SetLocalScale(scale);
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {100, 50}))
        << scale.x << ", " << scale.y;
    // A point far outside is tried too, since a collapsed axis could otherwise map distant points
    // onto the box's centre.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {5000, -300}));
  }
  // The box gets its own scale back first, so the last check depends on the parent's zero scale
  // alone.
  box->transform()->SetLocalScale({1, 1, 1});
  canvas->transform()->SetLocalScale({0, 0, 1});
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {100, 50}));
}

}  // namespace
}  // namespace Engine
