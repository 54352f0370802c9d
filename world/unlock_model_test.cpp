/*
 * Builds a marker by hand with the child names UnlockModel looks up, sets its properties and
 * compares the children's local transforms with worked numbers. The last test covers
 * UpgradeAreaTag instead, whose static registry outlives a single test and is therefore emptied
 * before and after each one.
 */
#include "world/unlock_model.h"

#include <gtest/gtest.h>

#include "platform/engine/test_world.h"
#include "world/register_world_trucks.h"
#include "world/truck_test_util.h"
#include "world/upgrade_area_tag.h"

namespace GameLogic {
namespace {

using Engine::Vector3;
using TruckTest::Child;

// Compares each component within 1e-5, since the expected values come from float halving and
// adding.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Each corner gets two frame pieces, and "+" and "Arrow" get one mesh child each, so the tests can
// tell whether a scale was put on a child or on what hangs below it.
class UnlockModelTest : public ::testing::Test {
 protected:
  UnlockModelTest() {
    RegisterWorldTrucks(world.registry());
    UpgradeAreaTag::Clear();
    root = Engine::GameObject::Create("Marker");
    // The height must not be zero, or the shadow walls would have no height and no offset to
    // check.
    root->transform()->SetLocalPosition({0, 0.5f, 0});
    for (const char* corner : {"左下角", "右下角", "左上角", "右上角"}) {
      Engine::GameObject* c = Child(root, corner);
      Child(c, "FrameA");
      Child(c, "FrameB");
    }
    Engine::GameObject* shadow = Child(root, "阴影");
    for (const char* part : {"中心", "上", "下", "左", "右"}) Child(shadow, part);
    Child(Child(root, "+"), "PlusMesh");
    Child(Child(root, "Arrow"), "ArrowMesh");
    model = root->AddComponent<UnlockModel>();
  }
  // This body runs before the world member is destroyed, so no entry is left behind for the next
  // test.
  ~UnlockModelTest() override { UpgradeAreaTag::Clear(); }

  Engine::Transform* At(const char* path) { return root->transform()->Find(path); }

  Engine::TestWorld world;
  Engine::GameObject* root = nullptr;
  UnlockModel* model = nullptr;
};

// Attaching the component must leave the children at their created pose, although its fields
// already hold 3 by 3.
TEST_F(UnlockModelTest, DefaultsAreNotAppliedUntilAPropertyIsSet) {
  ExpectNear(At("左下角")->localPosition(), {0, 0, 0});
  ExpectNear(At("阴影/中心")->localScale(), {1, 1, 1});
}

TEST_F(UnlockModelTest, LengthAndWidthPlaceCornersAndShadowWalls) {
  // 宽 keeps its default of 3, so the half sizes are 2 and 1.5, and the marker height of 0.5 puts
  // the walls at y -0.25.
  model->Set长(4.0f);
  ExpectNear(At("左下角")->localPosition(), {-2, 0, -1.5f});
  ExpectNear(At("右下角")->localPosition(), {2, 0, -1.5f});
  ExpectNear(At("左上角")->localPosition(), {-2, 0, 1.5f});
  ExpectNear(At("右上角")->localPosition(), {2, 0, 1.5f});
  struct Wall {
    const char* path;
    Vector3 scale, position;
  };
  const Wall walls[] = {
      {"阴影/上", {4, 0.5f, 1}, {0, -0.25f, 1.5f}},
      {"阴影/下", {4, 0.5f, 1}, {0, -0.25f, -1.5f}},
      {"阴影/左", {3, 0.5f, 1}, {-2, -0.25f, 0}},
      {"阴影/右", {3, 0.5f, 1}, {2, -0.25f, 0}},
  };
  for (const Wall& w : walls) {
    ExpectNear(At(w.path)->localScale(), w.scale);
    ExpectNear(At(w.path)->localPosition(), w.position);
  }
  ExpectNear(At("阴影/中心")->localScale(), {4, 3, 1});
  ExpectNear(At("阴影/中心")->localPosition(), {0, 0, 0});

  // The second setter must keep the length of 4 from the first: x stays 2 while z becomes 5 / 2.
  model->Set宽(5.0f);
  ExpectNear(At("右上角")->localPosition(), {2, 0, 2.5f});
  ExpectNear(At("阴影/中心")->localScale(), {4, 5, 1});
  EXPECT_EQ(model->长(), 4.0f);
  EXPECT_EQ(model->宽(), 5.0f);
}

TEST_F(UnlockModelTest, ScaleAndFrameLengthScaleTheFramePieces) {
  // The frame length is still its default 3, so the pieces get a z scale of 2 + 3 = 5.
  model->Set缩放(2.0f);
  ExpectNear(At("+")->localScale(), {2, 2, 2});
  ExpectNear(At("左下角/FrameA")->localScale(), {2, 2, 5});
  ExpectNear(At("右上角/FrameB")->localScale(), {2, 2, 5});
  ExpectNear(At("阴影/上")->localScale(), {2, 2, 5});  // until 长 or 宽 lays it out again
  ExpectNear(At("Arrow")->localScale(), {1, 1, 1});
  ExpectNear(At("Arrow/ArrowMesh")->localScale(), {1, 1, 1});
  ExpectNear(At("+/PlusMesh")->localScale(), {1, 1, 1});

  // The odd value 7 would be replaced if Set线框长度 touched "+". The frame pieces do change, to 2 + 1
  // = 3 along z.
  At("+")->SetLocalScale({7, 7, 7});
  model->Set线框长度(1.0f);
  ExpectNear(At("左上角/FrameA")->localScale(), {2, 2, 3});
  ExpectNear(At("+")->localScale(), {7, 7, 7});
  ExpectNear(At("Arrow/ArrowMesh")->localScale(), {1, 1, 1});
}

// 左下角 is still placed at half of 6, and the error for 阴影 shows that the layout carried on past the
// missing corner to the shadow step.
TEST_F(UnlockModelTest, MissingChildrenAreLoggedAndSkipped) {
  Engine::DestroyImmediate(At("阴影")->gameObject());
  Engine::DestroyImmediate(At("右下角")->gameObject());
  model->Set长(6.0f);
  ExpectNear(At("左下角")->localPosition(), {-3, 0, -1.5f});
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no child \"右下角\""));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no child \"阴影\""));
}

TEST_F(UnlockModelTest, AreaTagsKeepTheFirstObjectPerCategoryInOrder) {
  auto tag = [](const char* name, const char* category) {
    Engine::GameObject* g = Engine::GameObject::Create(name);
    g->SetActive(false);  // wake with the category set, as a loaded scene does
    g->AddComponent<UpgradeAreaTag>()->category = category;
    g->SetActive(true);
    return g;
  };
  Engine::GameObject* first = tag("First", "B");
  Engine::GameObject* a = tag("A", "A");
  tag("Second", "B");
  Engine::GameObject* empty = tag("Empty", "");
  // "B" is tagged twice but listed once, and it comes before "A" because order follows
  // registration, not the alphabet.
  EXPECT_EQ(UpgradeAreaTag::GetKeys(), (std::vector<std::string>{"B", "A", ""}));
  EXPECT_EQ(UpgradeAreaTag::GetValue("B"), first);
  EXPECT_EQ(UpgradeAreaTag::GetValue("A"), a);
  EXPECT_EQ(UpgradeAreaTag::GetValue(""), empty);
  EXPECT_EQ(UpgradeAreaTag::GetValue("Unknown"), nullptr);
  EXPECT_EQ(UpgradeAreaTag::GetArea().size(), 3u);

  Engine::Destroy(first);
  world.Step();
  EXPECT_EQ(UpgradeAreaTag::GetValue("B"), nullptr);  // the destroyed object tests as absent
  // The key outlives its object, so "Third" is turned away and the lookup keeps giving null.
  tag("Third", "B");
  EXPECT_EQ(UpgradeAreaTag::GetKeys().size(), 3u);
  EXPECT_EQ(UpgradeAreaTag::GetValue("B"), nullptr);
}

}  // namespace
}  // namespace GameLogic
