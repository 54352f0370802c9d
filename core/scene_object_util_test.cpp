/*
 * Checks object lookup by name and path against small scenes built in a test world, above all
 * where the engine's global find gives nothing and the search through the active scene's roots has
 * to answer. Each test creates its objects, switches some of them off and compares the pointers
 * returned. The last test covers the null check for engine objects, including one that has been
 * destroyed.
 */
#include "core/scene_object_util.h"

#include <gtest/gtest.h>

#include "core/engine_object_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace {

using Engine::GameObject;
using Template::EngineObjectExtension;
using Template::SceneObjectUtil;

class SceneObjectUtilTest : public ::testing::Test {
 protected:
  // Parenting takes the new object out of the scene's roots, so a lookup by its bare name can then
  // succeed only through the global find.
  GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
  }
  // A fixture is built anew for each test, so objects and duplicate names from one test do not
  // reach the next.
  Engine::TestWorld world_;
};

TEST_F(SceneObjectUtilTest, FindsByNameAndPathAlsoBelowInactiveRoots) {
  GameObject* active = GameObject::Create("Site");
  GameObject* gate = Child(active, "Gate");
  GameObject* hidden = GameObject::Create("Hidden");
  GameObject* lamp = Child(hidden, "Lamp");
  GameObject* bulb = Child(lamp, "Bulb");
  // Switching off the root is enough to hide Lamp and Bulb from the global find, though neither is
  // switched off itself.
  hidden->SetActive(false);
  GameObject* inactiveRootAlone = GameObject::Create("Alone");
  inactiveRootAlone->SetActive(false);

  struct Case {
    std::string path;
    GameObject* expected;
  };
  const std::vector<Case> cases = {
      {"Site", active},
      {"Site/Gate", gate},
      {"Gate", gate},  // the engine's global find takes a bare name anywhere
      {"Hidden/Lamp", lamp},
      {"Hidden/Lamp/Bulb", bulb},
      {"Hidden", hidden},
      {"Alone", inactiveRootAlone},
      {"Hidden/Nothing", nullptr},
      {"Nowhere/Lamp", nullptr},
      {"Lamp", nullptr},  // inactive and not a root
      {"", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SceneObjectUtil::FindSceneObject(c.path), c.expected) << c.path;
  }
  // The engine's own find misses what sits below an inactive root.
  EXPECT_EQ(GameObject::Find("Hidden/Lamp"), nullptr);
}

// With the slash at position 0 the part before it would be an empty root name, so the whole text
// "/Odd" is compared with the root names instead.
TEST_F(SceneObjectUtilTest, LeadingSlashNamesARootWhole) {
  GameObject* odd = GameObject::Create("/Odd");
  odd->SetActive(false);
  EXPECT_EQ(SceneObjectUtil::FindSceneObject("/Odd"), odd);
}

TEST_F(SceneObjectUtilTest, OnlyTheFirstRootOfANameIsSearched) {
  GameObject* first = GameObject::Create("Twin");
  GameObject* second = GameObject::Create("Twin");
  GameObject* below = Child(second, "Only");
  first->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(SceneObjectUtil::FindRootSceneObject("Twin"), first);
  // The root search stops at the first Twin, which has no children, and does not go on to the
  // second, which has the wanted child.
  EXPECT_EQ(SceneObjectUtil::FindSceneObject("Twin/Only"), nullptr);
  second->SetActive(true);
  // Now the engine's global find sees it.
  EXPECT_EQ(SceneObjectUtil::FindSceneObject("Twin/Only"), below);
}

// Letter case and a trailing space both count, as the names are compared with plain equality.
TEST_F(SceneObjectUtilTest, RootNamesCompareExactly) {
  GameObject::Create("Truck");
  EXPECT_EQ(SceneObjectUtil::FindRootSceneObject("truck"), nullptr);
  EXPECT_EQ(SceneObjectUtil::FindRootSceneObject("Truck "), nullptr);
  EXPECT_NE(SceneObjectUtil::FindRootSceneObject("Truck"), nullptr);
}

TEST_F(SceneObjectUtilTest, IsNullCountsDestroyedObjectsAsAbsent) {
  GameObject* go = GameObject::Create("Gone");
  Engine::Ref<GameObject> ref(go);
  EXPECT_TRUE(EngineObjectExtension::IsNull(static_cast<Engine::Object*>(nullptr)));
  EXPECT_TRUE(EngineObjectExtension::IsNull(Engine::Ref<GameObject>()));
  EXPECT_FALSE(EngineObjectExtension::IsNull(go));
  EXPECT_FALSE(EngineObjectExtension::IsNull(ref));
  Engine::Destroy(go);
  // The step lets the destruction take effect; the Ref made beforehand must then count as null
  // although it was never reset.
  world_.Step();
  EXPECT_TRUE(EngineObjectExtension::IsNull(ref));
}

}  // namespace
