/*
 * Checks the rectangle arithmetic against values worked out by hand. Most tests hang children
 * under one 400 × 200 parent whose pivot is its lower-left corner, so a child's local position
 * reads directly as its distance from that corner. They change anchors, sizes or offsets through
 * the setters and compare local positions, rectangles and corners. The last two cover an element
 * without a parent rectangle and one loaded from scene data.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_manager.h"
#include "platform/ui/ui_test_support.h"

namespace Engine {
namespace {

// Compares with a tolerance, because fractions of sizes go through float arithmetic. The type of
// the first argument selects the overload, which lets callers write the expected value as a plain
// brace list.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
 protected:
  // A 400 × 200 parent with its pivot at its lower-left corner.
  RectTransformTest() {
    parent = GameObject::Create("parent")->AddComponent<RectTransform>();
    parent->SetPivot({0, 0});
    parent->SetSizeDelta({400, 200});
  }
  // The new child keeps its transform's place rather than starting at an anchored position of
  // zero, so tests that need a known anchored position set it.
  RectTransform* Child(const char* name = "child") {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g->AddComponent<RectTransform>();
  }
  // Members are constructed before the constructor's body runs, so the world exists by the time
  // the parent is created.
  UiWorld ui;
  RectTransform* parent = nullptr;
};

TEST_F(RectTransformTest, AnchoredPositionAndLocalPositionAreOneValue) {
  RectTransform* child = Child();
  // Centre anchors of the parent's rectangle: (200, 100) in the parent's space.
  child->SetAnchoredPosition({10, -5});
  ExpectNear(child->transform()->localPosition(), {210, 95, 0});
  child->transform()->SetLocalPosition({0, 0, 7});
  // Reading after a direct Transform move: 0 − 200 and 0 − 100.
  ExpectNear(child->anchoredPosition(), {-200, -100});
  child->SetAnchoredPosition({1, 2});
  EXPECT_FLOAT_EQ(child->transform()->localPosition().z, 7.0f) << "z is left alone";
}

TEST_F(RectTransformTest, RectOffsetsAndCornersFollowAnchorsPivotAndSize) {
  RectTransform* child = Child();
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 0});  // stretched across the width, at the bottom
  child->SetPivot({0.25f, 0});
  child->SetSizeDelta({-20, 30});
  child->SetAnchoredPosition({5, 10});
  // The width is 400 − 20 = 380 and a quarter of it lies left of the pivot. The reference point is
  // at a quarter of the parent's width, 100, which puts the local x at 105.
  EXPECT_EQ(child->rect(), Rect(-95, 0, 380, 30));
  ExpectNear(child->offsetMin(), {5 - (-20 * 0.25f), 10});
  ExpectNear(child->offsetMax(), {5 + (-20 * 0.75f), 40});
  ExpectNear(child->transform()->localPosition(), {105, 10, 0});

  // Scale works around the pivot at x 105: the left edge goes from −95 to −190 and the right edge
  // from 285 to 570.
  child->transform()->SetLocalScale({2, 1, 1});
  auto corners = child->GetWorldCorners();
  ExpectNear(corners[0], {105 - 190, 10, 0});  // bottom-left
  ExpectNear(corners[1], {105 - 190, 40, 0});  // top-left
  ExpectNear(corners[2], {105 + 570, 40, 0});  // top-right
  ExpectNear(corners[3], {105 + 570, 10, 0});  // bottom-right
}

TEST_F(RectTransformTest, OffsetsSetTheEdgesAndKeepTheOtherOne) {
  RectTransform* child = Child();
  child->SetPivot({0, 0.5f});
  child->SetSizeDelta({50, 20});
  // Read back rather than assumed, since the starting anchored position was not set here.
  Vector2 before = child->offsetMin();
  child->SetOffsetMax(child->offsetMax() + Vector2(100, 0));
  ExpectNear(child->offsetMin(), before);
  ExpectNear(child->sizeDelta(), {150, 20});
  child->SetOffsetMin({-10, -10});
  ExpectNear(child->offsetMin(), {-10, -10});
  // The upper-right corner began at before + (50, 20) and was moved 100 to the right, so moving
  // the lower-left corner must leave it at before + (150, 20).
  ExpectNear(child->offsetMax(), before + Vector2(150, 20));
}

TEST_F(RectTransformTest, ParentResizeMovesAndStretchesChildrenByTheirAnchors) {
  RectTransform* corner = Child("corner");  // pinned to the top-right corner
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-10, -10});
  RectTransform* band = Child("band");  // stretched across the width
  band->SetAnchorMin({0, 0.5f});
  band->SetAnchorMax({1, 0.5f});
  band->SetSizeDelta({0, 10});
  band->SetAnchoredPosition({0, 0});  // a new companion keeps the transform where it was
  // Two levels below the resized parent, this object shows that the change reaches descendants and
  // not just direct children: its local x goes from 200 to 300 although the test sets nothing on
  // it or on the band.
  GameObject* g = GameObject::Create("grandchild");
  g->transform()->SetParent(band->transform(), false);
  auto* grandchild = g->AddComponent<RectTransform>();
  grandchild->SetAnchorMin({1, 0.5f});
  grandchild->SetAnchorMax({1, 0.5f});
  grandchild->SetAnchoredPosition({0, 0});

  parent->SetSizeDelta({600, 300});
  ExpectNear(corner->transform()->localPosition(), {590, 290, 0});
  ExpectNear(corner->anchoredPosition(), {-10, -10});
  EXPECT_FLOAT_EQ(band->rect().width, 600.0f);
  ExpectNear(band->transform()->localPosition(), {300, 150, 0});
  ExpectNear(grandchild->transform()->localPosition(), {300, 0, 0});  // the band's right edge

  parent->SetPivot({1, 1});  // the parent's rectangle moves around its own position
  // With pivot (1, 1) the parent's rectangle spans −600 to 0 and −300 to 0, so its top-right
  // corner is at the origin.
  ExpectNear(corner->transform()->localPosition(), {-10, -10, 0});
}

// Stretched anchors add nothing to the size when the parent's rectangle is zero, so the default
// size delta of 100 × 100 is the whole size, and local and anchored positions coincide.
TEST_F(RectTransformTest, WithoutAParentRectangleAnchorsMeetAtTheParentOrigin) {
  auto* lone = GameObject::Create("lone")->AddComponent<RectTransform>();
  lone->SetAnchorMin({0, 0});
  lone->SetAnchorMax({1, 1});
  EXPECT_EQ(lone->rect().size(), Vector2(100, 100));
  lone->SetAnchoredPosition({3, 4});
  ExpectNear(lone->transform()->localPosition(), {3, 4, 0});
  EXPECT_EQ(lone->parentRect(), nullptr);
}

// The panel's pivot is held 10 in from the root's top-right corner: 400 − 10 and 200 − 10. The
// result must not depend on when pivot, anchors or size are applied relative to the position.
TEST_F(RectTransformTest, SceneFieldsLoadInAnyOrder) {
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Root", "components": [
       {"type": "Engine.RectTransform", "fields": {"sizeDelta": [400, 200], "pivot": [0, 0]}}],
     "children": [
       {"name": "Panel", "components": [
          {"type": "Engine.RectTransform",
           "fields": {"anchoredPosition": [-10, -10], "pivot": [1, 1], "anchorMin": [1, 1],
                      "anchorMax": [1, 1], "sizeDelta": [50, 20]}}]}]}]})");
  SceneManager::LoadSceneFromJson(scene, "Ui");
  auto* panel = RectTransform::Of(GameObject::Find("Root/Panel"));
  ASSERT_NE(panel, nullptr);
  ExpectNear(panel->anchoredPosition(), {-10, -10});
  ExpectNear(panel->transform()->localPosition(), {390, 190, 0});
  EXPECT_EQ(panel->rect(), Rect(-50, -20, 50, 20));
  EXPECT_TRUE(ui.tw.log().Lines().empty());
}

}  // namespace
}  // namespace Engine
