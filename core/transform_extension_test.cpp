/*
 * Runs TransformExtension's static helpers against real game objects and checks the results. Each
 * test builds a small scene inside a fixture that owns a TestWorld, calls the helpers on one
 * transform and compares names, pointers or component values. Deferred effects, such as
 * destruction and input, need a world step before they are checked. The first fixture covers child
 * handling, proximity searches, ray casts and renderer switching; the second covers screen hit
 * tests, which also need a camera. Many expectations rest on creation order, so reordering the
 * lines that build a scene can change a test's outcome.
 */
#include "core/transform_extension.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "platform/engine/layer_mask.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// A component type to look for in the typed forms.
class Marker : public Engine::Component {
 public:
  int id = 0;
};

// The builders below return raw pointers that the tests never delete. googletest constructs a new
// fixture for each test, so no scene carries over from one test to the next.
class TransformExtensionTest : public ::testing::Test {
 protected:
  // The parent is attached before the position is set, so the position is applied to a transform
  // that already sits in its hierarchy.
  GameObject* Make(const std::string& name, Vector3 position = {}, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(position);
    return go;
  }
  GameObject* Sphere(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* go = Make(name, position, parent);
    // The small radius keeps the surface close to the centre: a sphere centred 3 units away is
    // first met by a ray at 2.9. The distance limits in the ray tests depend on this.
    go->AddComponent<Engine::SphereCollider>()->radius = 0.1f;
    return go;
  }
  GameObject* Circle(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* go = Make(name, position, parent);
    go->AddComponent<Engine::CircleCollider2D>()->radius = 0.1f;
    return go;
  }
  // A null transform becomes "-", so a list with gaps can still be compared without dereferencing
  // null.
  static std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (Transform* t : list) out.push_back(t ? t->name() : "-");
    return out;
  }
  Engine::TestWorld world_;
};

TEST_F(TransformExtensionTest, DestroyAllChildrenDestroysEveryChildAtTheEndOfTheFrame) {
  GameObject* root = Make("Root");
  for (const char* n : {"a", "b", "c"}) Make(n, {}, root);
  TransformExtension::DestroyAllChildren(root->transform());
  EXPECT_EQ(root->transform()->childCount(), 3);  // deferred
  world_.Step();
  // The children are gone only after the step, while root itself must survive because the call
  // targets what lies below it.
  EXPECT_EQ(root->transform()->childCount(), 0);
  EXPECT_TRUE(root->alive());
}

TEST_F(TransformExtensionTest, ActiveAndLayerChangesReachChildrenOrAllDescendants) {
  GameObject* root = Make("Root");
  GameObject* child = Make("Child", {}, root);
  GameObject* grandchild = Make("Grandchild", {}, child);
  // Root gets a layer that neither later call uses, so a call that wrongly touched root would show
  // up in the checks.
  root->SetLayer(3);

  TransformExtension::SetLayerAllChildren(root->transform(), 5, false);
  EXPECT_EQ(root->layer(), 3);
  EXPECT_EQ(child->layer(), 5);
  // With the last argument false the change stops at direct children, so the grandchild keeps
  // layer 0, which it has had since creation.
  EXPECT_EQ(grandchild->layer(), 0);
  TransformExtension::SetLayerAllChildren(root->transform(), "UI", true);
  EXPECT_EQ(root->layer(), 3);
  EXPECT_EQ(child->layer(), Engine::LayerMask::NameToLayer("UI"));
  EXPECT_EQ(grandchild->layer(), Engine::LayerMask::NameToLayer("UI"));
  // An unknown name reaches the engine as -1, which it refuses.
  EXPECT_THROW(TransformExtension::SetLayerAllChildren(root->transform(), "NoSuchLayer"),
               Engine::ArgumentError);

  TransformExtension::SetActiveAllChildren(root->transform(), false);
  EXPECT_FALSE(child->activeSelf());
  // activeSelf is the object's own flag. The grandchild still reports true under an inactive
  // parent, which shows that the call without the third argument did not reach it.
  EXPECT_TRUE(grandchild->activeSelf());
  TransformExtension::SetActiveAllChildren(root->transform(), false, true);
  EXPECT_FALSE(grandchild->activeSelf());
  EXPECT_TRUE(root->activeSelf());
}

// The children are a (inactive, no Marker), b (Marker 2) and c (Marker 3). The object "deep" lies
// one level lower, so searches over direct children must not report it.
TEST_F(TransformExtensionTest, ChildSearchesGoInChildOrder) {
  GameObject* root = Make("Root");
  GameObject* a = Make("a", {}, root);
  GameObject* b = Make("b", {}, root);
  GameObject* c = Make("c", {}, root);
  Make("deep", {}, c);
  // Making the first child inactive forces the search for an active child to step past it and
  // settle on b.
  a->SetActive(false);
  b->AddComponent<Marker>()->id = 2;
  c->AddComponent<Marker>()->id = 3;

  EXPECT_EQ(TransformExtension::FindFirstActiveChild(root->transform()), b->transform());
  EXPECT_EQ(TransformExtension::FindFirstInactiveChild(root->transform()), a->transform());
  EXPECT_EQ(TransformExtension::FindFirstActiveChild<Marker>(root->transform())->id, 2);
  // The sole inactive child, a, has no Marker, so the typed search gives null instead of falling
  // back to an active child that has one.
  EXPECT_EQ(TransformExtension::FindFirstInactiveChild<Marker>(root->transform()), nullptr);
  EXPECT_EQ(TransformExtension::FindChild(root->transform(), [](Transform* t) { return t->name() == "c"; }),
            c->transform());
  EXPECT_EQ(TransformExtension::FindChild(root->transform(), [](Transform*) { return false; }), nullptr);

  // The typed predicate sees every child's component, absent included.
  std::vector<int> seen;
  // The predicate always refuses, so the search runs through all three children. The missing
  // Marker on a is recorded as 0, which gives 0, 2, 3 in child order.
  TransformExtension::FindChild<Marker>(root->transform(), [&](Marker* m) {
    seen.push_back(m ? m->id : 0);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 3}));

  // The result keeps one slot per direct child, so indexes line up with child order: slot 0 is
  // null for a, and slot 2 belongs to c.
  auto children = TransformExtension::GetChildren<Marker>(root->transform());
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0], nullptr);
  EXPECT_EQ(children[2]->id, 3);
  EXPECT_EQ(TransformExtension::GetChildren<Marker>(root->transform(), "c").size(), 1u);
  EXPECT_TRUE(TransformExtension::GetChildren<Marker>(root->transform(), "missing").empty());
  EXPECT_EQ(TransformExtension::Find<Marker>(root->transform(), "c")->id, 3);
  // The path leads to an existing object without a Marker, while "x" on the next line leads
  // nowhere. Both give null, so a caller can't tell the two cases apart.
  EXPECT_EQ(TransformExtension::Find<Marker>(root->transform(), "c/deep"), nullptr);
  EXPECT_EQ(TransformExtension::Find<Marker>(root->transform(), "x"), nullptr);

  // Child a has no Marker and must be passed over without trouble; the Markers on b and c are both
  // switched off.
  TransformExtension::SetEnabledComponentsInChildren<Marker>(root->transform(), false);
  EXPECT_FALSE(b->GetComponent<Marker>()->enabled());
  EXPECT_FALSE(c->GetComponent<Marker>()->enabled());
}

// Both ties lie exactly 2 units from self, Far lies at 3, and Outside at 9 is beyond the radius of
// 5. TieFirst is created before TieSecond, and that order decides between them.
TEST_F(TransformExtensionTest, NearestTakesTheEarliestOfEquallyNearCandidates) {
  GameObject* self = Sphere("Self", {0, 0, 0});
  Sphere("Far", {3, 0, 0});
  Sphere("TieFirst", {0, 2, 0});
  Sphere("TieSecond", {2, 0, 0});
  Sphere("Outside", {9, 0, 0});
  // A mask of -1 has all bits set, so no layer is filtered out. Self is at distance 0 and would
  // win if it were not excluded.
  Transform* nearest = TransformExtension::FindNearest3D(self->transform(), 5.0f, -1);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->name(), "TieFirst");
  // A condition sees (candidate, self).
  nearest = TransformExtension::FindNearest3D(self->transform(), 5.0f, -1, [&](Transform* c, Transform* s) {
    EXPECT_EQ(s, self->transform());
    return c->name() != "TieFirst";
  });
  EXPECT_EQ(nearest->name(), "TieSecond");
  // Within 0.5 there is nothing but self's own sphere, so the search comes back empty.
  EXPECT_EQ(TransformExtension::FindNearest3D(self->transform(), 0.5f, -1), nullptr);

  // The 2D form measures over x and y only.
  GameObject* self2 = Circle("Self2", {0, 0, 0});
  // Over x and y this circle is 1 unit away and beats Flat at 1.5. With z counted it would be
  // about 50 away and out of range.
  Circle("DeepButNear", {1, 0, 50});
  Circle("Flat", {0, 1.5f, 0});
  EXPECT_EQ(TransformExtension::FindNearest2D(self2->transform(), 5.0f, -1)->name(), "DeepButNear");
}

// Results are listed per collider, not per object. Both of self's colliders are dropped, the
// child's collider counts because it sits on another transform, and Twice appears twice because it
// carries two.
TEST_F(TransformExtensionTest, ChildCollidersCountButSelfsOwnDoNot) {
  GameObject* self = Sphere("Self", {0, 0, 0});
  self->AddComponent<Engine::BoxCollider>();
  Sphere("OwnChild", {0, 1, 0}, self);
  GameObject* twice = Sphere("Twice", {1, 0, 0});
  twice->AddComponent<Engine::BoxCollider>();
  EXPECT_EQ(Names(TransformExtension::FindAllNearby3D(self->transform(), 5.0f, -1)),
            (std::vector<std::string>{"OwnChild", "Twice", "Twice"}));
}

// Six circles are in range but the buffer holds four. Self was created first and takes one place,
// c0 to c2 take the rest, and c3 and c4 are never examined.
TEST_F(TransformExtensionTest, NonAllocFormsExamineOnlyWhatFitsTheBuffer) {
  GameObject* self = Circle("Self", {0, 0, 0});
  for (int i = 0; i < 5; ++i) Circle("c" + std::to_string(i), {float(i + 1) * 0.1f, 0, 0});
  std::array<Engine::Collider2D*, 4> buffer{};
  std::vector<std::string> visited;
  // The return value is the number of colliders written to the buffer, not the number of
  // callbacks: 4 against 3 visits here.
  int count = TransformExtension::ForEachAllNearby2D(self->transform(), 5.0f, buffer, -1,
                                                     [&](Transform* t) { visited.push_back(t->name()); });
  EXPECT_EQ(count, 4);  // self's own collider is among the four
  EXPECT_EQ(visited, (std::vector<std::string>{"c0", "c1", "c2"}));
  count = TransformExtension::ForEachAllNearby2D(
      self->transform(), 5.0f, buffer, -1, [&](Transform*) {}, [](Transform*, Transform*) { return false; });
  EXPECT_EQ(count, 4);  // failed conditions still count

  // The list form leaves self out, so a full buffer of four yields three names.
  EXPECT_EQ(Names(TransformExtension::FindAllNearby2DNonAlloc(self->transform(), 5.0f, buffer, -1)),
            (std::vector<std::string>{"c0", "c1", "c2"}));
  EXPECT_EQ(TransformExtension::FindNearest2DNonAlloc(self->transform(), 5.0f, buffer, -1)->name(), "c0");
  std::array<Engine::Collider2D*, 4> empty{};
  // This object has no collider and stands far from the circles near the origin, so the query
  // fills nothing and the untouched null slots must not be read as candidates.
  GameObject* alone = Make("Alone", {100, 100, 0});
  EXPECT_EQ(TransformExtension::FindNearest2DNonAlloc(alone->transform(), 1.0f, empty, -1), nullptr);

  std::array<Engine::Collider*, 2> buffer3{};
  GameObject* self3 = Sphere("Self3", {50, 0, 0});
  Sphere("n1", {50.5f, 0, 0});
  Sphere("n2", {51, 0, 0});
  // n3 is the closest at 0.1, but the two places go to Self3 and n1, which were created earlier.
  // The answer is therefore n1 at 0.5: a short buffer can hide the true nearest.
  Sphere("n3", {49.9f, 0, 0});
  EXPECT_EQ(TransformExtension::FindNearest3DNonAlloc(self3->transform(), 5.0f, buffer3, -1)->name(), "n1");
  EXPECT_EQ(TransformExtension::FindAllNearby3DNonAlloc(self3->transform(), 5.0f, buffer3, -1).size(), 1u);
}

// Each mask has one bit set. Layer 4 gives Water; layer 0 gives Plain, although Water is nearer at
// 1 than Plain at 2.
TEST_F(TransformExtensionTest, LayerMaskFiltersCandidates) {
  GameObject* self = Sphere("Self", {0, 0, 0});
  GameObject* water = Sphere("Water", {1, 0, 0});
  water->SetLayer(4);
  Sphere("Plain", {2, 0, 0});
  EXPECT_EQ(TransformExtension::FindNearest3D(self->transform(), 5.0f, 1 << 4)->name(), "Water");
  EXPECT_EQ(TransformExtension::FindNearest3D(self->transform(), 5.0f, 1 << 0)->name(), "Plain");
}

// The forms differ on an object without the component: the nearest search skips it, while the list
// and callback forms pass it on as null. Callers of the latter two must check for null.
TEST_F(TransformExtensionTest, TypedFormsSkipOrPassAbsentComponents) {
  GameObject* self = Sphere("Self", {0, 0, 0});
  Sphere("Bare", {1, 0, 0});
  GameObject* marked = Sphere("Marked", {2, 0, 0});
  marked->AddComponent<Marker>()->id = 7;

  // Bare is nearer at 1 but has no Marker, so Marked at 2 is the answer.
  Marker* nearest = TransformExtension::FindNearest3D<Marker>(self->transform(), 5.0f, -1);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->id, 7);
  auto all = TransformExtension::FindAllNearby3D<Marker>(self->transform(), 5.0f, -1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], nullptr);
  EXPECT_EQ(all[1]->id, 7);

  std::array<Engine::Collider*, 8> buffer{};
  std::vector<Marker*> acted;
  std::vector<Marker*> conditioned;
  // The count of 3 includes self's collider, whereas the condition and the action each run twice,
  // for Bare and Marked. The buffer of eight has room to spare, so nothing is cut off.
  int count = TransformExtension::ForEachAllNearby3D<Marker>(
      self->transform(), 5.0f, buffer, -1, [&](Marker* m) { acted.push_back(m); },
      [&](Marker* m, Transform*) {
        conditioned.push_back(m);
        return true;
      });
  EXPECT_EQ(count, 3);
  EXPECT_EQ(acted.size(), 2u);
  EXPECT_EQ(conditioned.size(), 2u);
  EXPECT_EQ(acted[0], nullptr);
}

TEST_F(TransformExtensionTest, RayCastsFollowDirectionDistanceMaskAndActiveState) {
  // Self has no collider here, so no ray can stop at its own starting point.
  GameObject* self = Make("Self");
  // 3D: two spheres ahead along +z, a box on layer 8 along +x, an inactive sphere before a live
  // one along +y, and one on the ignore-raycast layer behind.
  Sphere("nearZ", {0, 0, 3});
  Sphere("farZ", {0, 0, 6});
  GameObject* boxX = Make("boxX", {4, 0, 0});
  boxX->AddComponent<Engine::BoxCollider>();
  boxX->SetLayer(8);
  Sphere("inactiveY", {0, 5, 0})->SetActive(false);
  Sphere("liveY", {0, 8, 0});
  Sphere("behind", {0, 0, -2})->SetLayer(2);
  // 2D: two circles along +x, one on layer 8 along +y, an inactive one before a live one
  // along -x.
  Circle("near2", {2, 0, 0});
  Circle("far2", {5, 0, 0});
  Circle("up2", {0, 3, 0})->SetLayer(8);
  Circle("inactive2", {-2, 0, 0})->SetActive(false);
  Circle("left2", {-4, 0, 0});

  const float inf = TransformExtension::kUnlimited;
  const int def = TransformExtension::kDefaultRaycastLayers;
  // Every bit except bit 8 is set, which leaves layer 2 included, unlike the default mask.
  const int no8 = ~(1 << 8);
  // One row of the ray table. The text in what labels a failure, and threeD selects which of the
  // two physics forms is called.
  struct Case {
    const char* what;
    bool threeD;
    Vector3 euler;
    std::optional<Vector3> direction;  // none: the default axis
    float maxDistance;
    int layerMask;
    const char* expected;  // "-" for no hit
  };
  // Rotations turn the default axis: 90 about y takes +z to +x and so to boxX, -90 about x takes
  // +z to +y, and 90 about z takes +x to +y. In 2D, 90 about y leaves +x with no x or y part, so
  // nothing is hit. The limits 2.8 and 2.95 lie on either side of nearZ's surface at 2.9.
  const Case cases[] = {
      {"3D forward hits the nearer of two", true, {}, {}, inf, def, "nearZ"},
      {"3D miss beyond maxDistance", true, {}, {}, 2.8f, def, "-"},
      {"3D hit within maxDistance", true, {}, {}, 2.95f, def, "nearZ"},
      {"3D forward after turning about y", true, {0, 90, 0}, {}, inf, def, "boxX"},
      {"3D mask leaves layer 8 out", true, {0, 90, 0}, {}, inf, no8, "-"},
      {"3D forward after turning about x skips the inactive", true, {-90, 0, 0}, {}, inf, def, "liveY"},
      {"3D default mask skips layer 2", true, {}, Vector3(0, 0, -1), inf, def, "-"},
      {"3D all layers reach layer 2", true, {}, Vector3(0, 0, -1), inf, -1, "behind"},
      {"3D explicit direction ignores rotation", true, {0, 90, 0}, Vector3(0, 0, 1), inf, def, "nearZ"},
      {"3D zero direction", true, {}, Vector3(0, 0, 0), inf, -1, "-"},
      {"2D right hits the nearer of two", false, {}, {}, inf, def, "near2"},
      {"2D miss beyond maxDistance", false, {}, {}, 1.5f, def, "-"},
      {"2D right after turning about z", false, {0, 0, 90}, {}, inf, def, "up2"},
      {"2D mask leaves layer 8 out", false, {0, 0, 90}, {}, inf, no8, "-"},
      {"2D right turned backwards skips the inactive", false, {0, 0, 180}, {}, inf, def, "left2"},
      {"2D right turned out of the plane is no direction", false, {0, 90, 0}, {}, inf, -1, "-"},
      {"2D explicit direction", false, {0, 0, 90}, Vector3(1, 0, 0), inf, def, "near2"},
      {"2D zero direction", false, {}, Vector3(0, 0, 0), inf, -1, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one self, so the rotation is set anew for each; otherwise a row would inherit
    // the turn of the row before it.
    self->transform()->SetEulerAngles(c.euler);
    Transform* hit = nullptr;
    if (c.threeD) {
      // An empty direction selects the overload that derives the ray from self's rotation. A zero
      // vector is a direction that was given, and goes to the explicit overload.
      hit = c.direction
                ? TransformExtension::RayCast3D(self->transform(), *c.direction, c.maxDistance, c.layerMask)
                : TransformExtension::RayCast3D(self->transform(), c.maxDistance, c.layerMask);
    } else {
      hit = c.direction ? TransformExtension::RayCast2D(self->transform(),
                                                        Engine::Vector2(c.direction->x, c.direction->y),
                                                        c.maxDistance, c.layerMask)
                        : TransformExtension::RayCast2D(self->transform(), c.maxDistance, c.layerMask);
    }
    // A miss is turned into "-" to match the table. The check is non-fatal, so the remaining rows
    // still run after a failure.
    EXPECT_EQ(hit ? hit->name() : std::string("-"), c.expected);
  }
}

// Every argument is left at its default. The targets are 1000 units away to show that no short
// limit applies, then move to layer 2 to show that the default mask drops them.
TEST_F(TransformExtensionTest, RayCastsDefaultToEveryLayerButTwoWithoutLimit) {
  GameObject* self = Make("Self");
  GameObject* far = Sphere("far", {0, 0, 1000});
  GameObject* far2 = Circle("far2", {1000, 0, 0});
  Transform* hit3 = TransformExtension::RayCast3D(self->transform());
  Transform* hit2 = TransformExtension::RayCast2D(self->transform());
  // These checks stop the test on a miss, because the lines after them dereference both hits.
  ASSERT_NE(hit3, nullptr);
  ASSERT_NE(hit2, nullptr);
  EXPECT_EQ(hit3->name(), "far");
  EXPECT_EQ(hit2->name(), "far2");
  far->SetLayer(2);
  far2->SetLayer(2);
  EXPECT_EQ(TransformExtension::RayCast3D(self->transform()), nullptr);
  EXPECT_EQ(TransformExtension::RayCast2D(self->transform()), nullptr);
}

// Ray casts treat self differently from the proximity searches: a ray that starts inside self's
// own collider reports self.
TEST_F(TransformExtensionTest, RayCastsHitSelfsOwnColliderUnlessItIsOnTheIgnoredLayer) {
  GameObject* self = Sphere("Self", {10, 0, 0});
  self->AddComponent<Engine::CircleCollider2D>()->radius = 0.1f;
  Sphere("ahead", {10, 0, 3});
  Circle("ahead2", {13, 0, 0});
  EXPECT_EQ(TransformExtension::RayCast3D(self->transform()), self->transform());
  EXPECT_EQ(TransformExtension::RayCast2D(self->transform()), self->transform());
  // Layer 2 is outside the default mask, so the same rays now pass through self and reach the
  // objects 3 units ahead.
  self->SetLayer(2);
  ASSERT_NE(TransformExtension::RayCast3D(self->transform()), nullptr);
  ASSERT_NE(TransformExtension::RayCast2D(self->transform()), nullptr);
  EXPECT_EQ(TransformExtension::RayCast3D(self->transform())->name(), "ahead");
  EXPECT_EQ(TransformExtension::RayCast2D(self->transform())->name(), "ahead2");
}

TEST_F(TransformExtensionTest, TypedRayCastsGiveTheHitObjectsComponent) {
  GameObject* self = Make("Self");
  GameObject* marked = Sphere("marked", {0, 0, 3});
  marked->AddComponent<Marker>()->id = 4;
  // This Marker keeps id 0, so the check for 4 tells the nearer sphere from this one.
  Sphere("markedBehind", {0, 0, 6})->AddComponent<Marker>();
  GameObject* plain = Circle("plain2", {2, 0, 0});
  Circle("markedBehind2", {4, 0, 0})->AddComponent<Marker>();

  Marker* hit = TransformExtension::RayCast3D<Marker>(self->transform());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->id, 4);
  EXPECT_EQ(TransformExtension::RayCast3D<Marker>(self->transform(), Vector3(0, 0, 1), 10.0f), hit);
  // Nothing in reach.
  EXPECT_EQ(TransformExtension::RayCast3D<Marker>(self->transform(), 1.0f), nullptr);
  EXPECT_EQ(TransformExtension::RayCast3D<Marker>(self->transform(), Vector3(0, 1, 0)), nullptr);
  // The hit object has no Marker: absent, and the one behind it is not looked at.
  EXPECT_EQ(TransformExtension::RayCast2D<Marker>(self->transform()), nullptr);
  EXPECT_EQ(TransformExtension::RayCast2D<Marker>(self->transform(), Engine::Vector2(1, 0), 10.0f), nullptr);
  // Asking for a component that plain2 does have confirms that it is the object hit, so the null
  // results above come from its missing Marker and not from a miss.
  EXPECT_EQ(TransformExtension::RayCast2D<Engine::CircleCollider2D>(self->transform()),
            plain->GetComponent<Engine::CircleCollider2D>());
}

// One renderer sits on root itself, one on an active child and one on an inactive child. The last
// must stay untouched.
TEST_F(TransformExtensionTest, ShowHideAndBlinkReachActiveDescendantsOnly) {
  GameObject* root = Make("Root");
  auto* own = root->AddComponent<Engine::MeshRenderer>();
  GameObject* shown = Make("Shown", {}, root);
  auto* child = shown->AddComponent<Engine::SpriteRenderer>();
  GameObject* off = Make("Off", {}, root);
  auto* hidden = off->AddComponent<Engine::SpriteRenderer>();
  off->SetActive(false);

  TransformExtension::Hide(root->transform());
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(child->enabled());
  EXPECT_TRUE(hidden->enabled());
  // The two renderers are put in opposite states before Blink. Own goes from off to on and child
  // from on to off, so each is flipped by itself, not set to a common value.
  child->SetEnabled(true);
  TransformExtension::Blink(root->transform());
  EXPECT_TRUE(own->enabled());
  EXPECT_FALSE(child->enabled());
  TransformExtension::Show(root->transform());
  EXPECT_TRUE(own->enabled());
  EXPECT_TRUE(child->enabled());
}

}  // namespace

// The camera is not part of the fixture's setup: tests call MainCamera themselves, and one leaves
// it out on purpose.
class HitTestTest : public ::testing::Test {
 protected:
  // An orthographic camera above the origin looking straight down: the screen centre's ray
  // runs down the y axis.
  void MainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // The height of 100 puts the camera above all the boxes used here, so a box with a larger y is
    // nearer to it.
    go->transform()->SetPosition({0, 100, 0});
    // A turn of 90 about x points the forward axis straight down.
    go->transform()->SetEulerAngles({90, 0, 0});
    go->AddComponent<Engine::Camera>()->orthographic = true;
  }
  GameObject* Box(const std::string& name, float y, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition({0, y, 0});
    go->AddComponent<Engine::BoxCollider>();
    return go;
  }
  // The pixel whose ray meets the boxes, since Box places them all on the y axis.
  const Vector3 centre{540, 960, 0};
  Engine::TestWorld world_;
};

TEST_F(HitTestTest, TrueOnlyWhenSelfsOwnColliderIsHitFirst) {
  MainCamera();
  GameObject* truck = Box("Truck", 0);
  EXPECT_TRUE(TransformExtension::HitTest(truck->transform(), centre));
  EXPECT_FALSE(TransformExtension::HitTest(truck->transform(), {0, 0, 0}));  // the ray misses

  // A collider on a child answers for the child, not for the parent.
  GameObject* parent = GameObject::Create("Parent");
  // At y 20 this box lies between the camera and the truck at y 0, which also sets up the last
  // check of the test.
  Box("Child", 20, parent);
  EXPECT_FALSE(TransformExtension::HitTest(parent->transform(), centre));

  // The child's box now lies nearer the camera than the truck's.
  EXPECT_FALSE(TransformExtension::HitTest(truck->transform(), centre));
}

TEST_F(HitTestTest, PointerFormUsesThePointerPosition) {
  MainCamera();
  GameObject* truck = Box("Truck", 0);
  Engine::Input::SetMousePosition({540, 960});
  // The world is stepped after each input change, before the pointer is read.
  world_.Step();
  EXPECT_TRUE(TransformExtension::HitTest(truck->transform()));
  // The mouse stays at the centre, where it would still hit the truck. A false answer therefore
  // shows that the touch at (10, 10) was used.
  Engine::Input::FingerDown(0, {10, 10});  // touch 0 wins over the mouse
  world_.Step();
  EXPECT_FALSE(TransformExtension::HitTest(truck->transform()));
}

// The box and the point match those that give a hit when a camera exists, so the missing camera
// alone explains the result.
TEST_F(HitTestTest, NoMainCameraAnswersFalse) {
  GameObject* truck = Box("Truck", 0);
  EXPECT_FALSE(TransformExtension::HitTest(truck->transform(), centre));
}
