/*
 * Checks where layout groups put their children and when they do it again. Group builds a parent
 * rectangle with its items and adds the group component last, then a test changes the settings and
 * either calls Rebuild directly or steps the world to reach the late phase. Positions are read
 * back from items, which runs parallel to the child list. Children keep the default centred pivot,
 * so an expected coordinate is the child's leading edge plus half its size, negative on y because
 * the anchors sit at the top.
 */
#include "platform/ui/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/ui/register_ui.h"

namespace Engine {
namespace {

// Describes one item to build. A negative height means "not set", as in LayoutElement, so {100,
// 50} alone is an item without that component.
struct Child {
  float width = 100.0f, height = 50.0f;
  float minHeight = -1.0f, preferredHeight = -1.0f, flexibleHeight = -1.0f;
  bool active = true;
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPlatformUi(world.registry()); }

  // Appends to items without clearing it, so a test that builds several groups must clear the list
  // itself. Inactive children are stored too, which keeps items[i] matched to children[i].
  template <class G>
  G* Group(Vector2 size, const std::vector<Child>& children) {
    GameObject* go = GameObject::Create("Group");
    go->AddComponent<RectTransform>()->SetSizeDelta(size);
    for (const Child& c : children) {
      GameObject* child = GameObject::Create("Item");
      child->transform()->SetParent(go->transform(), false);
      child->AddComponent<RectTransform>()->SetSizeDelta({c.width, c.height});
      // Without a LayoutElement the group falls back to the rectangle's current size, which the
      // "sizes kept" cases rely on.
      if (c.minHeight >= 0 || c.preferredHeight >= 0 || c.flexibleHeight >= 0) {
        auto* le = child->AddComponent<LayoutElement>();
        le->minHeight = c.minHeight;
        le->preferredHeight = c.preferredHeight;
        le->flexibleHeight = c.flexibleHeight;
      }
      child->SetActive(c.active);
      items.push_back(RectTransform::Of(child));
    }
    return go->AddComponent<G>();
  }

  TestWorld world;
  std::vector<RectTransform*> items;
};

TEST_F(LayoutTest, VerticalPlacementFollowsMinimumPreferredAndFlexibleShares) {
  struct Case {
    const char* what;
    float groupHeight;
    std::vector<Child> children;
    bool controlHeight, forceExpandHeight;
    float spacing;
    int paddingTop;
    TextAnchor alignment;
    std::vector<float> y, height;
  };
  // Worked values: with padding 5 the first centre is 5 + 25 = 30 and the next ones follow 50 + 10
  // apart. At height 90 the minimums take 60 and the preferred sizes want 150, so a child gets 20
  // + 30 × (90 − 60) / (150 − 60) = 30. Centring leaves 400 − 150 = 250 free, half of it above, so
  // the first centre is 125 + 25 = 150.
  const Case cases[] = {
      {"preferred with spacing and padding",
       400,
       {{100, 50, -1, 50}, {100, 50, -1, 50}, {100, 50, -1, 50}},
       true,
       false,
       10,
       5,
       TextAnchor::UpperLeft,
       {-30, -90, -150},
       {50, 50, 50}},
      {"flexible shares of the rest",
       400,
       {{100, 50, -1, 50}, {100, 50, -1, 50}, {100, 50, -1, 50}},
       true,
       true,
       0,
       0,
       TextAnchor::UpperLeft,
       {-200.0f / 3.0f, -200.0f, -1000.0f / 3.0f},
       {400.0f / 3, 400.0f / 3, 400.0f / 3}},
      {"between minimum and preferred",
       90,
       {{100, 50, 20, 50}, {100, 50, 20, 50}, {100, 50, 20, 50}},
       true,
       false,
       0,
       0,
       TextAnchor::UpperLeft,
       {-15, -45, -75},
       {30, 30, 30}},
      {"sizes kept, centred",
       400,
       {{100, 50}, {100, 50}, {100, 50}},
       false,
       false,
       0,
       0,
       TextAnchor::MiddleCenter,
       {-150, -200, -250},
       {50, 50, 50}},
      {"inactive child left out",
       400,
       {{100, 50}, {100, 50, -1, -1, -1, false}, {100, 50}},
       false,
       false,
       0,
       0,
       TextAnchor::UpperLeft,
       {-25, 0, -75},
       {50, 50, 50}},
  };
  for (const Case& c : cases) {
    // Drops the previous case's pointers, so that index i again means child i of this case.
    items.clear();
    auto* group = Group<VerticalLayoutGroup>({300, c.groupHeight}, c.children);
    group->childControlHeight = c.controlHeight;
    group->childForceExpandHeight = c.forceExpandHeight;
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->spacing = c.spacing;
    group->padding.top = c.paddingTop;
    group->childAlignment = c.alignment;
    group->Rebuild();
    for (size_t i = 0; i < items.size(); ++i) {
      // The inactive child's expected y of 0 is a filler that is not compared. What counts is that
      // the third child lands at −75, directly after the first.
      if (!items[i]->gameObject()->activeSelf()) continue;
      EXPECT_NEAR(items[i]->anchoredPosition().y, c.y[i], 1e-3) << c.what << " child " << i;
      EXPECT_NEAR(items[i]->sizeDelta().y, c.height[i], 1e-3) << c.what << " child " << i;
      EXPECT_EQ(items[i]->anchorMin(), (Vector2{0, 1})) << c.what;
    }
    DestroyImmediate(group->gameObject());
  }
}

// Centres are 10 + 50 = 60, then 100 + 5 further each time. The preferred width is the left
// padding 10, three widths of 100 and two gaps of 5.
TEST_F(LayoutTest, HorizontalGroupPlacesAlongXAndReportsItsPreferredSize) {
  auto* group = Group<HorizontalLayoutGroup>({300, 100}, {{100, 50}, {100, 50}, {100, 50}});
  group->childControlWidth = false;
  group->childForceExpandWidth = false;
  group->padding.left = 10;
  group->spacing = 5;
  group->Rebuild();
  EXPECT_FLOAT_EQ(items[0]->anchoredPosition().x, 60.0f);
  EXPECT_FLOAT_EQ(items[1]->anchoredPosition().x, 165.0f);
  EXPECT_FLOAT_EQ(items[2]->anchoredPosition().x, 270.0f);
  EXPECT_FLOAT_EQ(group->preferredWidth(), 10 + 300 + 10);
}

TEST_F(LayoutTest, ChangesRebuildOnceInTheNextLatePhase) {
  auto* group = Group<VerticalLayoutGroup>({300, 400}, {{100, 50}, {100, 50}});
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  // The first step places the children without a call to Rebuild: 50 above plus half of 50 gives
  // 75.
  world.Step();
  EXPECT_FLOAT_EQ(items[1]->anchoredPosition().y, -75.0f);
  items[0]->SetSizeDelta({100, 100});  // a child resized
  world.Step();
  EXPECT_FLOAT_EQ(items[1]->anchoredPosition().y, -125.0f);
  // A position is not among the things that trigger a rebuild, so the value survives the next
  // step.
  items[1]->SetAnchoredPosition({0, 7});  // moved by hand: not a layout change
  world.Step();
  EXPECT_FLOAT_EQ(items[1]->anchoredPosition().y, 7.0f);
}

}  // namespace
}  // namespace Engine
