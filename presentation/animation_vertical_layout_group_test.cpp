#include "presentation/animation_vertical_layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/ui/register_ui.h"
#include "presentation/register_presentation.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;

// A 300 × 400 list "List" of three 100 × 50 rows under a gliding group that leaves the rows'
// heights alone, stepped at 1/64 s.
class AnimationVerticalLayoutGroupTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 64.0;
  AnimationVerticalLayoutGroupTest() {
    Engine::RegisterPlatformUi(world.registry());
    RegisterPresentation(world.registry());
    go = GameObject::Create("List");
    go->AddComponent<RectTransform>()->SetSizeDelta({300, 400});
    for (int i = 0; i < 3; ++i) {
      GameObject* row = GameObject::Create("Row");
      row->transform()->SetParent(go->transform(), false);
      rows.push_back(row->AddComponent<RectTransform>());
      rows.back()->SetSizeDelta({100, 50});
    }
    group = go->AddComponent<AnimationVerticalLayoutGroup>();
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
  }

  Engine::TestWorld world;
  GameObject* go = nullptr;
  std::vector<RectTransform*> rows;
  AnimationVerticalLayoutGroup* group = nullptr;
};

TEST_F(AnimationVerticalLayoutGroupTest, RemainingChildrenGlideAndNewOnesSnap) {
  world.Step(1, kStep);
  EXPECT_FLOAT_EQ(rows[2]->anchoredPosition().y, -125.0f);  // the first pass places at once
  EXPECT_EQ(group->m_ExistChildSet.size(), 3u);

  Engine::Destroy(rows[1]->gameObject());
  world.Step(1, kStep);  // destroyed at the end of the frame
  world.Step(1, kStep);  // the pass starts the glide
  EXPECT_FLOAT_EQ(rows[2]->anchoredPosition().y, -125.0f);
  world.Step(19, kStep);
  float t = (19.0f / 64.0f) / 0.6f;
  EXPECT_NEAR(rows[2]->anchoredPosition().y, -125.0f + 50.0f * (1.0f - (1.0f - t) * (1.0f - t)), 1e-3);
  world.Step(30, kStep);
  EXPECT_FLOAT_EQ(rows[2]->anchoredPosition().y, -75.0f);

  GameObject* added = GameObject::Create("Added");
  added->SetActive(false);
  added->transform()->SetParent(go->transform(), false);
  auto* addedRect = added->AddComponent<RectTransform>();
  addedRect->SetSizeDelta({100, 50});
  world.Step(1, kStep);
  EXPECT_TRUE(group->m_ExistChildSet.contains(added->GetInstanceID()));  // inactive ones count too
  added->SetActive(true);
  world.Step(1, kStep);
  // It was in the set while inactive, so it glides into place from where it stood.
  world.Step(40, kStep);
  EXPECT_FLOAT_EQ(addedRect->anchoredPosition().y, -125.0f);

  GameObject* fresh = GameObject::Create("Fresh");
  fresh->transform()->SetParent(go->transform(), false);
  auto* freshRect = fresh->AddComponent<RectTransform>();
  freshRect->SetSizeDelta({100, 50});
  world.Step(1, kStep);
  EXPECT_FLOAT_EQ(freshRect->anchoredPosition().y, -175.0f);  // a new child snaps
}

// The set follows the children in place: one leaving while another arrives in the same frame
// leaves exactly the current children in it, and the one that left snaps when it comes back.
TEST_F(AnimationVerticalLayoutGroupTest, TheSetHoldsTheCurrentChildrenOnly) {
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  elsewhere->AddComponent<RectTransform>();
  world.Step(1, kStep);

  GameObject* fresh = GameObject::Create("Fresh");
  fresh->transform()->SetParent(go->transform(), false);
  fresh->AddComponent<RectTransform>()->SetSizeDelta({100, 50});
  rows[0]->transform()->SetParent(elsewhere->transform(), false);
  world.Step(1, kStep);
  EXPECT_EQ(group->m_ExistChildSet.size(), 3u);
  EXPECT_FALSE(group->m_ExistChildSet.contains(rows[0]->gameObject()->GetInstanceID()));
  EXPECT_TRUE(group->m_ExistChildSet.contains(fresh->GetInstanceID()));

  world.Step(60, kStep);  // the glides end
  rows[0]->transform()->SetParent(go->transform(), false);
  world.Step(1, kStep);
  EXPECT_FLOAT_EQ(rows[0]->anchoredPosition().y, -175.0f);  // it snaps: it left the set
  EXPECT_EQ(group->m_ExistChildSet.size(), 4u);
}

}  // namespace
