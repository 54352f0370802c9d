/*
 * Checks pixel rectangles, hit tests, sizing and placement of interface rectangles, along with the
 * camera conversions between world, screen and canvas. The plain tests build their objects through
 * the fixture's helpers, call a conversion and compare the result with numbers worked out by hand,
 * based on a 1080 by 1920 screen unless a test sets its own. PlacementTest adds a main camera and
 * two canvases of different scales, moves one element onto another and runs once for each of two
 * render modes. Order matters in places: a main camera or a parent has to exist before the call
 * that relies on it.
 */
#include "core/rect_transform_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/camera_extension.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

using Engine::Camera;
using Engine::Canvas;
using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

constexpr float kInf = std::numeric_limits<float>::infinity();

// GoogleTest builds a new fixture for each test, so a test begins with its own TestWorld. The
// helpers return plain pointers that the tests use but never delete.
class RectTransformExtensionTest : public ::testing::Test {
 protected:
  // A rectangle on an object of its own (no canvas): its world x and y are pixels.
  RectTransform* Element(const std::string& name, Vector2 pivot, Vector2 size, Vector2 at,
                         RectTransform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    // Parenting comes first, so that `at` is set against the final parent.
    if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    // The pivot is the point of the rectangle that `at` places, as a fraction of its size: pivot
    // {0, 0} with size {10, 5} at {10, 0} covers x 10 to 20, while pivot {0.5, 0.5} would cover x
    // 5 to 15.
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
  }
  Canvas* MakeCanvas(const std::string& name, Engine::RenderMode mode, float scaleFactor,
                     Camera* camera = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->scaleFactor = scaleFactor;
    canvas->worldCamera = camera;
    // Place() comes after mode, scale and camera are set, so that it works from their final
    // values.
    canvas->Place();
    return canvas;
  }
  Camera* MakeCamera(const std::string& name, Vector3 position, Vector3 euler, bool orthographic,
                     bool main = true) {
    GameObject* go = GameObject::Create(name);
    // Placements that take no camera need a main one, so passing false for `main` keeps a camera
    // out of their reach.
    if (main) go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = orthographic;
    // Half the height of the view in world units. On a screen 1920 pixels high this makes one unit
    // one pixel; tests that need another scale overwrite it after the call.
    camera->orthographicSize = 960;
    return camera;
  }
  // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre wherever the pivot
  // lies. For (10, 0) and (20, 5) that is (15, 2.5).
  static Vector3 WorldCentre(const RectTransform* rect) {
    auto c = rect->GetWorldCorners();
    return (c[0] + c[2]) * 0.5f;
  }

  Engine::TestWorld world;
};

// The edges are rounded, and the size is the difference of the rounded edges, so it can change
// with the position. In the first case 10.5 goes to 10 and 20.5 to 20, width 10; in the second the
// height of 5 becomes 2 - (-2) = 4.
TEST_F(RectTransformExtensionTest, ScreenRectRoundsHalvesToEven) {
  RectTransform* rect = Element("E", {0, 0}, {10, 5}, {10.5f, 0});  // x from 10.5 to 20.5
  EXPECT_EQ(RectTransformExtension::GetScreenRect(rect), Rect(10, 0, 10, 5));
  rect->SetAnchoredPosition({11.5f, -2.5f});  // x 11.5 to 21.5 -> 12 and 22; y -2.5 to 2.5 -> -2 and 2
  EXPECT_EQ(RectTransformExtension::GetScreenRect(rect), Rect(12, -2, 10, 4));
}

// The rectangle is half open: x from 10 up to but not including 20, y from 0 up to but not
// including 5. Two neighbours that share an edge therefore don't both take a point on it.
TEST_F(RectTransformExtensionTest, HitTestTakesLeftAndBottomEdgesOnly) {
  RectTransform* rect = Element("E", {0, 0}, {10, 5}, {10, 0});
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {{{10, 2}, true},       {{20, 2}, false},    {{15, 0}, true}, {{15, 5}, false},
                        {{19.9f, 4.9f}, true}, {{9.99f, 2}, false}, {{10, 0}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(RectTransformExtension::HitTest(rect, c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
}

TEST_F(RectTransformExtensionTest, WorldSizeAndRect) {
  RectTransform* rect = Element("E", {0.5f, 0.5f}, {40, 20}, {100, 50});
  // Scale stretches the size about the pivot: 40 * 2 = 80 and 20 * 3 = 60. With the pivot in the
  // middle at (100, 50), the lower left corner is (100 - 40, 50 - 30) = (60, 20).
  rect->transform()->SetLocalScale({2, 3, 1});
  EXPECT_EQ(RectTransformExtension::GetWorldSize(rect), Vector2(80, 60));
  EXPECT_EQ(RectTransformExtension::GetWorldRect(rect), Rect(60, 20, 80, 60));
}

TEST_F(RectTransformExtensionTest, NoCornerConvertingGivesTheInfiniteStart) {
  // A camera looking along +x: its rays run parallel to the element's plane.
  Camera* side = MakeCamera("Side", {-100, 0, 0}, {0, 90, 0}, false, false);
  Canvas* canvas = MakeCanvas("Canvas", Engine::RenderMode::ScreenSpaceCamera, 1, side);
  RectTransform* rect = Element("E", {0.5f, 0.5f}, {10, 10}, {0, 0});
  Rect local = RectTransformExtension::ScreenRectToLocalRectInRectangle(rect, Rect(0, 0, 100, 100), canvas);
  // These are the values of a minimum that starts at +infinity and a maximum that starts at
  // -infinity when no corner narrows them: the width is -inf - inf = -inf. The caller gets no
  // exception and has to look for infinity itself.
  EXPECT_EQ(local.x, kInf);
  EXPECT_EQ(local.y, kInf);
  EXPECT_EQ(local.width, -kInf);
  EXPECT_EQ(local.height, -kInf);
}

TEST_F(RectTransformExtensionTest, ScreenRectToLocalRectWithoutCameraIsPixelsFromThePivot) {
  RectTransform* rect = Element("E", {0.5f, 0.5f}, {100, 100}, {200, 300});
  // The pivot sits at pixel (200, 300), so the corner (190, 280) becomes (-10, -20). The size
  // stays as it is because the element is not scaled.
  EXPECT_EQ(RectTransformExtension::ScreenRectToLocalRectInRectangle(rect, Rect(190, 280, 20, 40)),
            Rect(-10, -20, 20, 40));
}

// The pivot's x is 0, so the added width of 150 - 50 = 100 goes wholly to the right. Corners 0 and
// 1 are the left edge, 2 and 3 the right one.
TEST_F(RectTransformExtensionTest, SetSizeGrowsAboutThePivot) {
  RectTransform* rect = Element("E", {0, 0.5f}, {50, 20}, {10, 10});
  auto before = rect->GetWorldCorners();
  // Setting the size the element already has must not shift it, not even by a rounding error,
  // hence the exact comparison.
  RectTransformExtension::SetSize(rect, {50, 20});
  auto same = rect->GetWorldCorners();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(same[i], before[i]) << i;
  RectTransformExtension::SetSize(rect, {150, 20});
  auto after = rect->GetWorldCorners();
  EXPECT_EQ(after[0], before[0]);  // left edge stays
  EXPECT_EQ(after[1], before[1]);
  EXPECT_FLOAT_EQ(after[2].x, before[2].x + 100);  // right edge moves by 100
  EXPECT_FLOAT_EQ(after[3].x, before[3].x + 100);
  EXPECT_EQ(rect->rect().size(), Vector2(150, 20));
}

// The camera's position and rotation play no part in the result. Its size and the screen's aspect
// do: the height is 2 * 5 = 10 and the width 10 * 200 / 100 = 20, laid out evenly around (0, 0).
TEST_F(RectTransformExtensionTest, CameraWorldRectIsCentredOnTheOrigin) {
  Engine::ApplicationFacts facts;
  facts.screenWidth = 200;
  facts.screenHeight = 100;
  Engine::Application::SetFacts(facts);
  Camera* camera = MakeCamera("Cam", {37, -12, 5}, {20, 30, 0}, true);
  camera->orthographicSize = 5;
  EXPECT_EQ(CameraExtension::GetWorldRect(camera), Rect(-10, -5, 20, 10));
  // The facts are set through static calls and not held by the fixture, so they are put back here;
  // other tests count on 1080 by 1920.
  Engine::Application::Reset();
}

TEST_F(RectTransformExtensionTest, ScreenWorldRectSpansTheViewport) {
  Camera* camera = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0}, true);
  camera->orthographicSize = 5;  // aspect 1080 / 1920
  Rect r = CameraExtension::GetScreenWorldRect(camera);
  // Half the height is 5 and half the width 5 * 0.5625 = 2.8125, which puts the lower left corner
  // at (-2.8125, -5).
  EXPECT_NEAR(r.x, -5 * 0.5625f, 1e-4f);
  EXPECT_NEAR(r.y, -5, 1e-4f);
  EXPECT_NEAR(r.width, 10 * 0.5625f, 1e-4f);
  EXPECT_NEAR(r.height, 10, 1e-4f);
}

TEST_F(RectTransformExtensionTest, WorldToScreenRectHoldsAllEightCorners) {
  Camera* camera = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0}, true);
  camera->orthographicSize = 960;  // one world unit per pixel
  // The box has its centre at (10, 20, 0) and the size (4, 6, 2), so its lower left is (10 - 2, 20
  // - 3) = (8, 17). The world origin shows at the screen's centre (540, 960), which gives (548,
  // 977). The depth of 2 adds nothing in an orthographic view straight along z.
  Rect r = CameraExtension::WorldToScreenRect(camera, Engine::Bounds({10, 20, 0}, {4, 6, 2}));
  EXPECT_NEAR(r.x, 540 + 8, 1e-3f);
  EXPECT_NEAR(r.y, 960 + 17, 1e-3f);
  EXPECT_NEAR(r.width, 4, 1e-3f);
  EXPECT_NEAR(r.height, 6, 1e-3f);
}

// The z of a canvas point is its distance in front of the camera. Keeping it is what allows the
// way back to the world, since x and y alone name a whole ray.
TEST_F(RectTransformExtensionTest, CanvasPointsRoundTrip) {
  RectTransform* canvas = Element("Canvas", {0.5f, 0.5f}, {1080, 1920}, {0, 0});
  for (bool orthographic : {true, false}) {
    Camera* camera =
        MakeCamera(orthographic ? "Ortho" : "Persp", {3, 40, -30}, {50, 10, 0}, orthographic, false);
    camera->orthographicSize = 20;
    const Vector3 points[] = {{0, 0, 0}, {5, 2, 7}, {-12, 1, 3}};
    for (const Vector3& p : points) {
      Vector3 canvasPoint = CameraExtension::WorldToCanvasPoint(camera, canvas, p);
      Vector3 back = CameraExtension::CanvasToWorldPoint(camera, canvas, canvasPoint);
      EXPECT_NEAR(back.x, p.x, 1e-3f) << orthographic;
      EXPECT_NEAR(back.y, p.y, 1e-3f) << orthographic;
      EXPECT_NEAR(back.z, p.z, 1e-3f) << orthographic;
    }
    // The view's centre is the canvas centre.
    Vector3 centre = CameraExtension::WorldToCanvasPoint(
        camera, canvas, camera->transform()->position() + camera->transform()->forward() * 10);
    EXPECT_NEAR(centre.x, 0, 1e-2f);
    EXPECT_NEAR(centre.y, 0, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-3f);
  }
}

// One argument at a time is null, so the error can be put down to that argument.
TEST_F(RectTransformExtensionTest, CameraOperationsWithoutCameraOrCanvasRaise) {
  RectTransform* canvas = Element("Canvas", {0.5f, 0.5f}, {1080, 1920}, {0, 0});
  Camera* camera = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0}, true);
  EXPECT_THROW(CameraExtension::GetWorldRect(nullptr), Engine::ArgumentError);
  EXPECT_THROW(CameraExtension::GetScreenWorldRect(nullptr), Engine::ArgumentError);
  EXPECT_THROW(CameraExtension::WorldToScreenRect(nullptr, {}), Engine::ArgumentError);
  EXPECT_THROW(CameraExtension::WorldToCanvasPoint(nullptr, canvas, {}), Engine::ArgumentError);
  EXPECT_THROW(CameraExtension::CanvasToWorldPoint(camera, nullptr, {}), Engine::ArgumentError);
}

// Placements across two mode-0 or mode-1 canvases of different scales: the main camera looks
// at the canvases' plane, so its projections land where the elements are.
class PlacementTest : public RectTransformExtensionTest,
                      public ::testing::WithParamInterface<Engine::RenderMode> {
 protected:
  void SetUp() override {
    // The camera stands in front of the screen's centre with one unit per pixel, so a world point
    // (x, y) projects to the pixel (x, y).
    Camera* main = MakeCamera("Main Camera", {540, 960, -500}, {0, 0, 0}, true);
    Engine::RenderMode mode = GetParam();
    // The scales 2 and 0.5 differ by a factor of four, so copying the source's local size or
    // position unchanged would not pass.
    Canvas* big = MakeCanvas("Big", mode, 2, main);
    Canvas* small = MakeCanvas("Small", mode, 0.5f, main);
    sourceParent = RectTransform::Of(big->gameObject());
    selfParent = RectTransform::Of(small->gameObject());
    // The pivot lies off the centre, which keeps centre and pivot placements apart: the centre is
    // (0.5 - 0.2) * 60 = 18 to the right of the pivot and (0.7 - 0.5) * 30 = 6 below it, in the
    // source's own units.
    source = Element("Source", {0.2f, 0.7f}, {60, 30}, {35, -80}, sourceParent);
    self = Element("Self", {0.5f, 0.5f}, {10, 10}, {0, 0}, selfParent);
  }
  RectTransform* sourceParent = nullptr;
  RectTransform* selfParent = nullptr;
  RectTransform* source = nullptr;
  RectTransform* self = nullptr;
};

// The three steps act on the same `self` in turn. Only x and y are compared, so depth is left
// open.
TEST_P(PlacementTest, CentreSizeAndPivotLandOnTheSource) {
  RectTransformExtension::MakeSameSizeAs(self, source);
  Vector2 want = RectTransformExtension::GetWorldSize(source);
  Vector2 got = RectTransformExtension::GetWorldSize(self);
  EXPECT_NEAR(got.x, want.x, 1e-2f);
  EXPECT_NEAR(got.y, want.y, 1e-2f);

  RectTransformExtension::MakeSameCenterAs(self, source);
  Vector3 a = WorldCentre(self);
  Vector3 b = WorldCentre(source);
  EXPECT_NEAR(a.x, b.x, 1e-2f);
  EXPECT_NEAR(a.y, b.y, 1e-2f);

  // A transform's position is its pivot, so this step moves `self` off the shared centre and onto
  // the source's pivot.
  RectTransformExtension::MakeSameAnchorAs(self, source);
  Vector3 p = self->transform()->position();
  Vector3 q = source->transform()->position();
  EXPECT_NEAR(p.x, q.x, 1e-2f);
  EXPECT_NEAR(p.y, q.y, 1e-2f);
}

// The extra canvas has another mode and scale, so using it in the conversion would shift the
// result; a null canvas is accepted as well.
TEST_P(PlacementTest, CanvasArgumentsChangeNothing) {
  Canvas* other = MakeCanvas("Other", Engine::RenderMode::WorldSpace, 3);
  Vector2 plain = RectTransformExtension::ConvertCenterTo(source, selfParent);
  EXPECT_EQ(RectTransformExtension::ConvertCenterTo(source, selfParent, other, other), plain);
  Vector2 pivot = RectTransformExtension::ConvertAnchorTo(source, selfParent);
  EXPECT_EQ(RectTransformExtension::ConvertAnchorTo(source, selfParent, other, nullptr), pivot);
}

// Runs each PlacementTest case once per mode listed here; GetParam() in SetUp hands the mode to
// both canvases.
INSTANTIATE_TEST_SUITE_P(Modes, PlacementTest,
                         ::testing::Values(Engine::RenderMode::ScreenSpaceOverlay,
                                           Engine::RenderMode::ScreenSpaceCamera));

// A tilted main camera, as over a game's road, sees the screen-drawn interface's pixel
// coordinates behind it; placements between screen-drawn rectangles still land exactly.
TEST_F(RectTransformExtensionTest, ScreenDrawnPlacementsHoldUnderATiltedCamera) {
  MakeCamera("Main Camera", {-10, 70, -35}, {60, 0, 0}, true);
  Canvas* game = MakeCanvas("Game", Engine::RenderMode::ScreenSpaceOverlay, 1);
  Canvas* overlay = MakeCanvas("Overlay", Engine::RenderMode::ScreenSpaceCamera, 2);  // no camera: as mode 0
  RectTransform* target =
      Element("Start", {0.5f, 0.5f}, {360, 120}, {0, -560}, RectTransform::Of(game->gameObject()));
  RectTransform* hand =
      Element("Hand", {0.5f, 0.5f}, {10, 10}, {0, 0}, RectTransform::Of(overlay->gameObject()));
  RectTransformExtension::MakeSameCenterAs(hand, target);
  EXPECT_NEAR(WorldCentre(hand).x, WorldCentre(target).x, 1e-2f);
  EXPECT_NEAR(WorldCentre(hand).y, WorldCentre(target).y, 1e-2f);
  // Both pivots are central, so after the centre placement the pivots already match. Moving the
  // hand away first makes the next check depend on MakeSameAnchorAs.
  hand->SetAnchoredPosition({300, 300});
  RectTransformExtension::MakeSameAnchorAs(hand, target);
  EXPECT_NEAR(hand->transform()->position().x, target->transform()->position().x, 1e-2f);
  EXPECT_NEAR(hand->transform()->position().y, target->transform()->position().y, 1e-2f);
}

// The order of the steps counts: the missing camera can only be tested before one is made.
TEST_F(RectTransformExtensionTest, PlacementPreconditionsRaise) {
  RectTransform* source = Element("Source", {0.5f, 0.5f}, {10, 10}, {0, 0});
  RectTransform* orphan = Element("Orphan", {0.5f, 0.5f}, {10, 10}, {0, 0});
  // No main camera.
  EXPECT_THROW(RectTransformExtension::ConvertCenterTo(source, orphan), Engine::ArgumentError);
  EXPECT_THROW(RectTransformExtension::ConvertAnchorTo(source, orphan), Engine::ArgumentError);
  // With a main camera in place, the errors below come from the parent or the null rectangle.
  MakeCamera("Main Camera", {0, 0, -10}, {0, 0, 0}, true);
  // A parent that is not an interface rectangle.
  GameObject* plain = GameObject::Create("Plain");
  orphan->transform()->SetParent(plain->transform(), false);
  EXPECT_THROW(RectTransformExtension::MakeSameCenterAs(orphan, source), Engine::ArgumentError);
  EXPECT_THROW(RectTransformExtension::MakeSameAnchorAs(orphan, source), Engine::ArgumentError);
  EXPECT_THROW(RectTransformExtension::GetScreenRect(nullptr), Engine::ArgumentError);
}

}  // namespace
