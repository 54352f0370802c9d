/*
 * Runs trucks built from the test template in a small simulated world and compares poses, lamp and
 * follower settings with values worked out by hand. The fixture registers the components and lays
 * one straight path; DrivingTruck starts a truck on it, while the fixed-turn tests use a standing
 * truck. Table-driven tests that build a truck per case destroy it or clear the log between cases,
 * so that one case does not disturb the next.
 */
#include "world/truck_control.h"

#include <gtest/gtest.h>

#include "platform/engine/test_world.h"
#include "platform/render/renderer.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/register_world_trucks.h"
#include "world/truck_test_util.h"

namespace GameLogic {
namespace {

using Engine::Vector3;
using TruckTest::MakeTruck;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TruckControlTest : public ::testing::Test {
 protected:
  TruckControlTest() {
    Engine::RegisterPlatformWaypoints(world.registry());
    Engine::RegisterPlatformRender(world.registry());
    RegisterWorldTrucks(world.registry());
    // The path is 100 units long; the follow test covers 2 of them, so its end plays no part.
    path = TruckTest::MakePath("Path", {{0, 0, 0}, {100, 0, 0}});
  }

  // A truck driving +x along the path at 10 units per second.
  TruckControl* DrivingTruck(ETruckMoveState state) {
    TruckControl* truck = MakeTruck("Truck", {0, 0, 0});
    // Awake has already given the follower the default speed of 20; the new value reaches it in
    // the truck's next Update.
    truck->MoveSpeed = 10.0f;
    truck->State = state;
    truck->gps->SetPath(path);
    truck->gps->StartMove();
    return truck;
  }

  float Yaw(const Engine::Transform* t) { return t->eulerAngles().y; }

  Engine::TestWorld world;
  Engine::WaypointPath* path = nullptr;
};

TEST_F(TruckControlTest, SetUpFindsTheParts) {
  TruckControl* truck = MakeTruck("Truck", {1, 2, 3}, {.space = 6.0f});
  EXPECT_TRUE(truck->ready());
  EXPECT_EQ(truck->head->name(), "车头");
  EXPECT_EQ(truck->body->name(), "车身");
  EXPECT_EQ(truck->gps.Get(), truck->GetComponent<Engine::PathFollower>());
  // 20 is the default MoveSpeed, copied over by Awake before any frame has run.
  EXPECT_EQ(truck->gps->speed, 20.0f);
  ASSERT_TRUE(truck->carLight);
  EXPECT_EQ(truck->carLight->name(), "Light");
  EXPECT_FLOAT_EQ(truck->space, 6.0f);

  // The lamp is optional: without it the truck is still ready.
  TruckControl* dark = MakeTruck("Dark", {}, {.lamp = false});
  EXPECT_TRUE(dark->ready());
  EXPECT_FALSE(dark->carLight);
}

TEST_F(TruckControlTest, MissingPartsAreLoggedAndTheTruckDoesNothing) {
  struct Case {
    TruckTest::TruckParts parts;
    const char* missing;
  };
  const Case cases[] = {
      {{.cab = false}, "\"车头\""},
      {{.trailer = false}, "\"车身\""},
      {{.follower = false}, "spline follower"},
  };
  for (const Case& c : cases) {
    // Clearing per case lets the count below refer to this truck alone.
    world.log().Clear();
    TruckControl* truck = MakeTruck("Broken", {}, c.parts);
    EXPECT_FALSE(truck->ready());
    EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, c.missing)) << c.missing;
    // A moving state rules out Idle as the reason for doing nothing. The count staying at one
    // after three frames shows that the error comes from Awake and is not repeated by Update.
    truck->State = ETruckMoveState::MoveForward;
    world.Step(3);
    EXPECT_EQ(world.log().Count(Engine::LogType::Error), 1u);
  }
}

TEST_F(TruckControlTest, CabFollowsOnlyWhenMovingAndTheTweenHasAdvanced) {
  struct Case {
    ETruckMoveState state;
    Vector3 cabForward;
    bool lamp;
  };
  const Case cases[] = {
      {ETruckMoveState::MoveForward, {1, 0, 0}, true},
      {ETruckMoveState::MoveBack, {-1, 0, 0}, true},
      {ETruckMoveState::Idle, {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // The follower sits on the truck's root, so the cab rides along with it; a cab that is
    // not placed keeps its local position.
    TruckControl* truck = DrivingTruck(c.state);
    Engine::Transform* cab = truck->head.Get();
    // The offset is a marker: once Update places the cab on the follower, which is the root, the
    // local position drops to zero; otherwise the 50 survives.
    cab->SetLocalPosition({0, 0, 50});
    world.Step(1, 0.1);  // elapsed is still 0 during the truck's step
    ExpectNear(cab->localPosition(), {0, 0, 50});
    // The lamp follows State from the first frame, because Update switches it before testing the
    // tween's elapsed time.
    EXPECT_EQ(truck->carLight->enabled(), c.lamp);
    world.Step(1, 0.1);
    // Two frames of 0.1 s at 10 units per second make 2 units. This holds for Idle too: State
    // holds back the cab's placement, not the follower.
    ExpectNear(truck->gps->transform()->position(), {2, 0, 0});
    ExpectNear(cab->localPosition(), c.state == ETruckMoveState::Idle ? Vector3(0, 0, 50) : Vector3(0, 0, 0));
    ExpectNear(cab->forward(), c.cabForward);
    // The trailer hangs `space` behind the cab, pointing at it, in every state.
    Engine::Transform* trailer = truck->body.Get();
    ExpectNear(trailer->position(), cab->position() - trailer->forward() * truck->space);
    ExpectNear(trailer->forward(), (cab->position() - trailer->position()).normalized());
    Destroy(truck->gameObject());
    world.Step();
  }
}

TEST_F(TruckControlTest, SpeedAndPaceAreHandedToTheFollowerEachFrame) {
  TruckControl* truck = DrivingTruck(ETruckMoveState::MoveForward);
  // These are set after Awake, so only Update can carry them to the follower.
  truck->MoveSpeed = 7.0f;
  truck->timeScale = 0.5f;
  truck->queueSpeed = 0.3f;
  world.Step();
  EXPECT_EQ(truck->gps->speed, 7.0f);
  // The two factors multiply: 0.5 * 0.3 = 0.15.
  EXPECT_FLOAT_EQ(truck->gps->tween()->timeScale, 0.15f);
}

TEST_F(TruckControlTest, TurnDirectionRule) {
  struct Case {
    float body, head;
    int direction;
  };
  // The edges matter here. Exactly 180 apart is not beyond the limit, so the sign decides: 0 to
  // 180 gives +1 and 180 to 0 gives -1. Equal yaws give -1.
  const Case cases[] = {
      {0, 90, 1},   {90, 0, -1},  {0, 180, 1},   {0, -180, -1}, {0, 181, -1},  {0, -181, 1},
      {10, 10, -1}, {350, 10, 1}, {10, 350, -1}, {30, 300, -1}, {359, 0, 1},   {0, 359, -1},
      {1, 359, -1}, {359, 1, 1},  {180, 0, -1},  {-90, 90, 1},  {270, 90, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruckControl::GetAngleDirection(c.body, c.head), c.direction) << c.body << " -> " << c.head;
  }
}

TEST_F(TruckControlTest, FixedModeTurnsAtAngleFixAndEndsOnTheTarget) {
  struct Case {
    float start, target;
    std::vector<float> yaws;  // after each 0.1 s frame with angleFix 100
  };
  // One frame turns 100 * 0.1 = 10 degrees. From 30 to 300 the difference is 270, so the yaw
  // falls; the step from 0 gives -10, which reads back as 350.
  const Case cases[] = {
      {0, 30, {10, 20, 30, 30}},
      {30, 300, {20, 10, 0, 350, 340}},  // 270 apart: the short way, through 0
      {350, 10, {0, 10, 10}},            // across 360
      {5, 0, {0, 0}},                    // overshoot ends on the target
      {20, 380, {20, 20}},               // a whole turn apart: nothing to do
      {0, 180, {10, 20}},                // +180 turns up
  };
  for (const Case& c : cases) {
    TruckControl* truck = MakeTruck("Truck", {});
    truck->needFixBody = true;
    truck->needFixAngle = c.target;
    truck->body->SetEulerAngles({0, c.start, 0});
    for (size_t i = 0; i < c.yaws.size(); ++i) {
      world.Step(1, 0.1);
      float yaw = Yaw(truck->body.Get());
      float expected = c.yaws[i];
      // Compares around the circle: a yaw of 359.9999 against an expected 0 differs by 359.9999
      // directly but by only 0.0001 the other way.
      float diff = std::fmod(std::fabs(yaw - expected), 360.0f);
      EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f) << c.start << " -> " << c.target << " frame " << i;
      EXPECT_GE(yaw, 0.0f);
      EXPECT_LT(yaw, 360.0f);
    }
    // The trailer stays hitched to the cab while it turns.
    Engine::Transform* trailer = truck->body.Get();
    ExpectNear(trailer->position(), truck->head->position() - trailer->forward() * truck->space);
    Destroy(truck->gameObject());
    // A step of zero length lets the destruction finish without advancing game time.
    world.Step(1, 0.0);
  }
}

TEST_F(TruckControlTest, FixedModeKeepsPitchAndRollAndFollowsTheCabWhenNegative) {
  TruckControl* truck = MakeTruck("Truck", {});
  truck->needFixBody = true;
  // The target becomes the cab's 45. One step of 10 from 40 would reach 50, so the turn is cut to
  // 45 within a single frame.
  truck->needFixAngle = -1.0f;
  truck->head->SetEulerAngles({0, 45, 0});
  truck->body->SetEulerAngles({10, 40, 0});
  world.Step(1, 0.1);
  Vector3 euler = truck->body->eulerAngles();
  EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 45.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(TruckControlTest, FixedTurnReachesThirtyDegreesInThreeTenthsOfASecond) {
  TruckControl* truck = MakeTruck("Truck", {});
  truck->needFixBody = true;
  truck->needFixAngle = 30.0f;
  // Twelve frames of 100 / 60 degrees add up to 20.
  world.StepSeconds(0.2, 1.0 / 60.0);
  EXPECT_NEAR(Yaw(truck->body.Get()), 20.0f, 0.01f);
  // Six more frames make 30 in theory; the seventh covers a rounding shortfall, and the clamp
  // keeps it from going beyond 30.
  world.StepSeconds(0.1 + 1.0 / 60.0, 1.0 / 60.0);
  EXPECT_NEAR(Yaw(truck->body.Get()), 30.0f, 1e-4f);
  world.Step(5);
  EXPECT_NEAR(Yaw(truck->body.Get()), 30.0f, 1e-4f);
}

}  // namespace
}  // namespace GameLogic
