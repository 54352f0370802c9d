/*
 * Pins down the numeric conventions of the vector, colour and rigid body helpers: signs of angles,
 * rounding of halves, clamping, order of random draws and tie-breaking. Pure arithmetic is checked
 * with plain tests, often from tables of cases. The collider, sprite and force tests share a
 * fixture that sets up a world with physics and rendering registered and builds objects in it.
 * Random tests seed the engine's generator first, so their results repeat.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/color_extension.h"
#include "core/rigidbody2d_extension.h"
#include "core/vector2_extension.h"
#include "core/vector3_extension.h"
#include "platform/engine/random.h"
#include "platform/engine/test_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/register_physics.h"
#include "platform/render/renderer.h"

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Compares per component with an absolute tolerance of 1e-5, since sines and cosines seldom land
// exactly on 0 or 1.
void ExpectNear(const Vector2& actual, const Vector2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Vector2Extension, SignedAnglesAreCounterClockwisePositive) {
  struct Case {
    Vector2 from, to;
    float angle;
  };
  // The opposite pair expects -180 because its cross is 0, which is not above 0. For (3, 0) to
  // (-1, -1) the cross is 3 * -1 - 0 * -1 = -3, so 135 becomes -135.
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90.0f}, {{1, 0}, {0, -1}, -90.0f}, {{1, 0}, {-1, 0}, -180.0f},  {{1, 0}, {2, 0}, 0.0f},
      {{0, 0}, {1, 1}, 0.0f},  {{1, 1}, {-1, 1}, 90.0f},  {{3, 0}, {-1, -1}, -135.0f},
  };
  for (const auto& c : cases) {
    float a = Vector2Extension::AngleTo(c.from, c.to);
    EXPECT_NEAR(a, c.angle, 1e-4f) << c.from.ToString() << " -> " << c.to.ToString();
    EXPECT_FALSE(std::isnan(a));
  }
  // Nearly parallel vectors whose cosine rounds past 1 stay defined.
  EXPECT_EQ(Vector2Extension::AngleTo({1e-3f, 1e-3f}, {1e3f, 1e3f}), 0.0f);
  EXPECT_NEAR(Vector2Extension::Angle({0, -3}), -90.0f, 1e-4f);
}

TEST(Vector3Extension, SignedAnglesOnTheGroundAndAboutAnAxis) {
  EXPECT_NEAR(Vector3Extension::AngleOnXZ({0, 5, 1}), 90.0f, 1e-4f);
  // Towards -z the cross with +x points up, against the downward axis, so the sign is negative.
  EXPECT_NEAR(Vector3Extension::AngleOnXZ({0, 0, -1}), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector3Extension::AngleOnXZ({-1, 7, 0}), 180.0f, 1e-4f);  // a dot of 0 counts as positive
  EXPECT_NEAR(Vector3Extension::AngleTo({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  // The same pair of vectors as above with the axis reversed, which flips only the sign.
  EXPECT_NEAR(Vector3Extension::AngleTo({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90.0f, 1e-4f);
  EXPECT_EQ(Vector3Extension::AngleTo({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), 0.0f);
}

TEST(VectorExtension, SnapRoundsHalvesToEvenAndSkipsZeroSteps) {
  struct Case {
    Vector2 v, step, snapped;
  };
  // Worked quotients: 2.5 goes to 2 but 3.5 to 4; 0.3 / 0.2 = 1.5 goes to 2, giving 0.4; 7.4 / 0.5
  // = 14.8 goes to 15, giving 7.5. A step of 1e-9 counts as zero, so 5 stays.
  const Case cases[] = {
      {{2.5f, 7}, {1, 0}, {2, 7}},
      {{3.5f, 7}, {1, 1}, {4, 7}},
      {{-2.5f, 0.3f}, {1, 0.2f}, {-2, 0.4f}},
      {{7.4f, 5}, {0.5f, 1e-9f}, {7.5f, 5}},
      {{10, 10}, {4, -4}, {8, 8}},
  };
  for (const auto& c : cases) {
    ExpectNear(Vector2Extension::SnapBy(c.v, c.step), c.snapped);
    // The added z is the same in each case: 5 / 2 = 2.5 rounds to 2, giving 4.
    Vector3 v3 = Vector3Extension::SnapBy({c.v.x, c.v.y, 5.0f}, {c.step.x, c.step.y, 2.0f});
    ExpectNear(v3, {c.snapped.x, c.snapped.y, 4.0f});
  }
}

TEST(VectorExtension, UniformScaleUsesTheEngineTolerance) {
  // A difference of about 1e-7 at 1 is within the tolerance; the 0.001 further down is not.
  EXPECT_TRUE(Vector3Extension::IsUniformScale({1, 1, 1.0000001f}));
  EXPECT_FALSE(Vector3Extension::IsUniformScale({1, 1, 1.01f}));
  EXPECT_FALSE(Vector3Extension::IsUniformScale({1, 2, 1}));
  EXPECT_TRUE(Vector2Extension::IsUniformScale({0, 0}));
  EXPECT_FALSE(Vector2Extension::IsUniformScale({1, 1.001f}));
}

TEST(VectorExtension, ArcsRotationsAndCopies) {
  ExpectNear(Vector2Extension::PositionOnArc({0, 0}, 2, 90), {0, 2});
  // From centre (1, 1), 180 degrees points along -x, so one unit away is (0, 1).
  ExpectNear(Vector2Extension::PositionOnArc({1, 1}, 1, 180), {0, 1});
  ExpectNear(Vector3Extension::PositionOnArcXZ({0, 3, 0}, 2, 90), {0, 3, 2});
  // Turning by 0 still goes through the angle and back, so this catches a lost sign: (0, -1) must
  // come out of -90 degrees.
  ExpectNear(Vector2Extension::RotateBy({0, -1}, 0), {0, -1});
  ExpectNear(Vector2Extension::RotateBy({2, 0}, 90), {0, 2});
  ExpectNear(Vector2Extension::RotateBy({0, 0}, 45), {0, 0});
  ExpectNear(Vector3Extension::RotateBy({1, 0, 0}, 90, {0, 1, 0}), {0, 0, -1});
  // Time 2 is clamped to 1 and gives the target; in the next line -1 is clamped to 0 and gives the
  // source.
  ExpectNear(Vector2Extension::Lerp({0, 0}, {10, 20}, 2), {10, 20});
  ExpectNear(Vector3Extension::Lerp({0, 0, 0}, {10, 20, 30}, -1), {0, 0, 0});
  ExpectNear(Vector3Extension::NewY({1, 2, 3}, 9), {1, 9, 3});
  ExpectNear(Vector3Extension::OffsetXZ({1, 2, 3}, 1, 1), {2, 2, 4});
  ExpectNear(Vector3Extension::ScaleYZ({1, 2, 3}, 2, 3), {1, 4, 9});
  ExpectNear(Vector2Extension::Divide({1, 6}, {2, 3}), {0.5f, 2});
  ExpectNear(Vector2Extension::XZV3({1, 2}), {1, 0, 2});
  ExpectNear(Vector3Extension::XZV2({1, 2, 3}), {1, 3});
}

TEST(VectorExtension, ClampIsDefinedWhenMinIsAboveMax) {
  ExpectNear(Vector2Extension::Clamp({5, -5}, {0, 0}, {1, 1}), {1, 0});
  // On x, 5 is not below min 3 but is above max 2, giving 2. On y, 0.5 is below min 1, giving 1.
  ExpectNear(Vector2Extension::Clamp({5, 0.5f}, {3, 1}, {2, 0}), {2, 1});  // min wins below, max above
  ExpectNear(Vector2Extension::Clamp({-1, 9}, Engine::Rect(0, 0, 4, 4)), {0, 4});
  // Bounds takes a centre and a full size, so size (2, 4, 6) reaches 1, 2 and 3 to each side.
  ExpectNear(Vector3Extension::Clamp({9, 9, -9}, Engine::Bounds({0, 0, 0}, {2, 4, 6})), {1, 2, -3});
}

TEST(VectorExtension, RandomPointsKeepHeightAndRadius) {
  Engine::Random::InitState(42);
  for (int i = 0; i < 50; ++i) {
    // The larger radius comes before the smaller one. Angles 0 to 90 cover the quarter where x and
    // z are not below the centre, which the checks on p.x and p.z rely on.
    Vector3 p = Vector3Extension::RandomPositionInSectorXZ({1, 3, 1}, 5, 2, 0, 90);
    // Exact equality holds because the height is copied from the centre and never computed.
    EXPECT_EQ(p.y, 3.0f);
    float r = Vector2(p.x - 1, p.z - 1).magnitude();
    EXPECT_GE(r, 2.0f - 1e-4f);
    EXPECT_LE(r, 5.0f + 1e-4f);
    EXPECT_GE(p.x, 1.0f - 1e-4f);
    EXPECT_GE(p.z, 1.0f - 1e-4f);
    EXPECT_EQ(Vector3Extension::RandomPositionOnArcXZ({0, -2, 0}, 1).y, -2.0f);
    // Equal radii leave no spread, so the length must be 3 whatever the angle.
    EXPECT_NEAR(Vector2Extension::RandomPositionInSector({0, 0}, 3, 3).magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR((Vector3Extension::RandomPositionOnSphere({1, 1, 1}, 2) - Vector3(1, 1, 1)).magnitude(), 2.0f,
                1e-4f);
  }
}

// Draws two points from one seed, then repeats the draws by hand after reseeding. The second point
// depends on how many values the first consumed, so an added, dropped or reordered draw in either
// helper fails here.
TEST(VectorExtension, RandomDrawsReplayWithTheSeed) {
  Engine::Random::InitState(7);
  Vector2 a = Vector2Extension::RandomPositionInSector({0, 0}, 4, 1, 10, 80);
  Vector3 b = Vector3Extension::RandomPositionInSphere({0, 0, 0}, 3, 1);
  Engine::Random::InitState(7);
  // The sector draws the radius before the angle; the sphere the direction before the radius.
  float radius = Engine::Random::Range(1.0f, 4.0f);
  float angle = Engine::Random::Range(10.0f, 80.0f);
  ExpectNear(a, Vector2Extension::PositionOnArc({0, 0}, radius, angle));
  Vector3 direction = Engine::Random::onUnitSphere();
  ExpectNear(b, direction * Engine::Random::Range(1.0f, 3.0f));
}

TEST(ColorExtension, ChannelsFadeAndTint) {
  Color c(0.2f, 0.4f, 0.6f, 1.0f);
  EXPECT_EQ(ColorExtension::NewA(c, 0.5f), Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(ColorExtension::NewG(c, 1.0f), Color(0.2f, 1.0f, 0.6f, 1.0f));
  // A quarter of the way from alpha 1 to 0 is 0.75. The next line's amount of -3 counts as 0,
  // leaving alpha at 1.
  EXPECT_FLOAT_EQ(ColorExtension::Fade(c, 0.0f, 0.25f).a, 0.75f);
  EXPECT_FLOAT_EQ(ColorExtension::Fade(c, 0.0f, -3.0f).a, 1.0f);
  Color target(1, 0, 0, 0);
  EXPECT_EQ(ColorExtension::Tint(c, target, 2.0f), target);
  EXPECT_EQ(ColorExtension::Tint(c, target, 0.0f), c);
  // Green moved to hue 0 becomes red; hue is in degrees, with green at 120.
  Color red = ColorExtension::NewH(Color(0, 1, 0, 1), 0);
  EXPECT_NEAR(red.r, 1.0f, 1e-3f);
  EXPECT_NEAR(red.g, 0.0f, 1e-3f);
  EXPECT_EQ(ColorExtension::ToHSV(Color(0, 1, 0, 1)).h, 120);
  EXPECT_NEAR(ColorExtension::NewV(Color(1, 0, 0, 1), 0).r, 0.0f, 1e-6f);
  // Red without saturation at full value is white, so its green channel rises to 1.
  EXPECT_NEAR(ColorExtension::NewS(Color(1, 0, 0, 1), 0).g, 1.0f, 1e-6f);
}

// Supplies a world to the tests that need game objects. GoogleTest builds a new fixture for each
// test, and the world member is constructed before the constructor body registers the physics and
// render types in its registry. Make then creates an object, places it, sets its layer and adds
// the requested component last, so the component joins an object already in position. The position
// is 3D for 2D colliders too, which lets tests vary the height.
class PhysicsHelpers : public ::testing::Test {
 protected:
  PhysicsHelpers() {
    Engine::RegisterPlatformPhysics(world.registry());
    Engine::RegisterPlatformRender(world.registry());
  }
  template <class C>
  C* Make(const char* name, Vector3 position, int layer = 0) {
    auto* g = Engine::GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->SetLayer(layer);
    return g->AddComponent<C>();
  }
  Engine::TestWorld world;
};

TEST_F(PhysicsHelpers, NearestColliderTakesTheFirstOfEqualDistances) {
  EXPECT_EQ(Vector3Extension::GetNearest({0, 0, 0}, 5, -1), nullptr);
  auto* far = Make<Engine::SphereCollider>("far", {3, 0, 0});
  auto* first = Make<Engine::SphereCollider>("first", {0, 2, 0});
  auto* second = Make<Engine::SphereCollider>("second", {0, -2, 0});
  auto* masked = Make<Engine::SphereCollider>("masked", {0, 0, 0.5f}, 9);
  // The mask clears bit 9 and so hides the closest collider. The two at distance 2 then tie, and
  // the one created earlier wins.
  EXPECT_EQ(Vector3Extension::GetNearest({0, 0, 0}, 5, ~(1 << 9)), first->transform());
  EXPECT_EQ(Vector3Extension::GetNearest({0, 0, 0}, 5, -1), masked->transform());
  std::array<Engine::Collider*, 1> one{};
  // One slot holds only the first hit, so the far collider wins although closer ones exist:
  // nearest means nearest among those that fit.
  EXPECT_EQ(Vector3Extension::GetNearestNonAlloc({0, 0, 0}, 5, one, -1), far->transform());
  EXPECT_EQ(Vector3Extension::GetNearestNonAlloc({0, 0, 0}, 5, std::span<Engine::Collider*>(), -1), nullptr);
  (void)second;

  // 2D: distance over x and y only.
  auto* high = Make<Engine::CircleCollider2D>("high", {1, 0, 50});
  auto* low = Make<Engine::CircleCollider2D>("low", {1.5f, 0, 0});
  EXPECT_EQ(Vector2Extension::GetNearest({0, 0}, 3, -1), high->transform());
  std::array<Engine::Collider2D*, 4> buffer{};
  // From (2, 0), low is 0.5 away and high is 1. The buffer has more slots than hits, and the spare
  // ones are not considered.
  EXPECT_EQ(Vector2Extension::GetNearestNonAlloc({2, 0}, 3, buffer, -1), low->transform());
  EXPECT_EQ(Vector2Extension::GetNearest({40, 0}, 1, -1), nullptr);
}

TEST_F(PhysicsHelpers, TopMostSpriteSkipsCollidersWithoutRenderers) {
  auto* bare = Make<Engine::CircleCollider2D>("bare", {0, 0, 0});
  auto* low = Make<Engine::CircleCollider2D>("low", {0, 0, 0});
  low->gameObject()->AddComponent<Engine::SpriteRenderer>()->sortingOrder = -5;
  // A sorting order of -5 still beats a collider that has no sprite renderer.
  EXPECT_EQ(Vector2Extension::GetTopMostHitSprite({0, 0}, -1), low->transform());
  auto* high = Make<Engine::CircleCollider2D>("high", {0.2f, 0, 0});
  high->gameObject()->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 3;
  auto* tie = Make<Engine::CircleCollider2D>("tie", {0, 0.2f, 0});
  tie->gameObject()->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 3;
  // Two sprites share order 3; the one found first is kept because only a strictly higher order
  // replaces it.
  EXPECT_EQ(Vector2Extension::GetTopMostHitSprite({0, 0}, -1), high->transform());
  EXPECT_EQ(Vector2Extension::GetTopMostHitSprite({5, 5}, -1), nullptr);
  (void)bare;
}

TEST_F(PhysicsHelpers, ExplosionForceFallsOffAndStopsAtTheRadius) {
  struct Case {
    Vector3 body;
    Vector2 force;  // NaN x: nothing applied
  };
  // NaN marks the cases with no force. It never equals itself, so the loop has to test it with
  // isnan.
  const float none = std::nanf("");
  const Case cases[] = {
      {{5, 0, 0}, {5.0f, 0}},   // half way: 10 * 0.5
      {{10, 0, 0}, {none, 0}},  // exactly at the radius
      {{12, 0, 0}, {none, 0}},  // beyond
      {{0, 0, 0}, {0, 0}},      // at the centre: zero direction, no push
      {{3, 0, 4}, {3.0f, 0}},   // height difference weakens the planar push: 10 * 0.5 * 0.6
  };
  // Each case makes its own body, so its list of forces starts empty although earlier bodies
  // remain in the world.
  for (const auto& c : cases) {
    auto* body = Make<Engine::Rigidbody2D>("body", c.body);
    Rigidbody2DExtension::AddExplosionForce(*body, 10.0f, {0, 0, 0}, 10.0f);
    if (std::isnan(c.force.x)) {
      EXPECT_TRUE(body->forces().empty()) << c.body.ToString();
    } else {
      // Fatal on failure, because the lines below read the first force. The body at the centre
      // must pass this too: it records one force of zero, unlike bodies at or beyond the radius,
      // which record none.
      ASSERT_EQ(body->forces().size(), 1u) << c.body.ToString();
      ExpectNear(body->forces()[0].force, c.force);
      EXPECT_EQ(body->forces()[0].mode, Engine::ForceMode2D::Force);
    }
  }
  // Distance and radius are both 0, where a falloff ratio would be 0 / 0; no force at all is
  // expected.
  auto* body = Make<Engine::Rigidbody2D>("zeroRadius", {0, 0, 0});
  Rigidbody2DExtension::AddExplosionForce(*body, 10.0f, {0, 0, 0}, 0.0f, Engine::ForceMode2D::Impulse);
  EXPECT_TRUE(body->forces().empty());
}

}  // namespace
