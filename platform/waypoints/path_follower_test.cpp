/*
 * Drives a follower through whole frames of a test world and checks its position, facing,
 * callbacks and tween. Every test shares an L-shaped path of two legs, 10 units along x and then
 * 10 along z, and a mover at speed 10, so one second covers one leg. Tests change the settings,
 * start the move, step the world and compare the result with positions worked out by hand.
 */
#include "platform/waypoints/path_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/waypoints/register_waypoints.h"

namespace Engine {
namespace {

class PathFollowerTest : public ::testing::Test {
 protected:
  PathFollowerTest() {
    RegisterPlatformWaypoints(world.registry());
    GameObject* p = GameObject::Create("Path");
    path = p->AddComponent<WaypointPath>();
    for (Vector3 point : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10)}) {
      GameObject* w = GameObject::Create("Waypoint");
      w->transform()->SetParent(p->transform());
      w->transform()->SetPosition(point);
    }
    follower = GameObject::Create("Mover")->AddComponent<PathFollower>();
    follower->SetPath(path);
    follower->speed = 10.0f;
  }

  TestWorld world;
  WaypointPath* path = nullptr;
  PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, MovesAtSpeedFacingItsDirectionOfTravel) {
  follower->StartMove();
  ASSERT_TRUE(follower->tween());
  EXPECT_EQ(follower->tween()->Elapsed(), 0.0f);
  EXPECT_EQ(follower->tween()->PathLength(), 20.0f);
  world.Step(1, 0.5);
  EXPECT_EQ(follower->transform()->position(), Vector3(5, 0, 0));
  EXPECT_EQ(follower->transform()->forward(), Vector3(1, 0, 0));
  EXPECT_FLOAT_EQ(follower->tween()->Elapsed(), 0.5f);
  // Ten more units: five finish the first leg, five go up the second, where the facing turns to
  // +z.
  world.Step(1, 1.0);
  EXPECT_EQ(follower->transform()->position(), Vector3(10, 0, 5));
  EXPECT_EQ(follower->transform()->forward(), Vector3(0, 0, 1));
  EXPECT_EQ(follower->currentPoint(), 1);
}

TEST_F(PathFollowerTest, TimeScaleAndSpeedApplyFromTheNextStep) {
  follower->StartMove();
  // Half scale turns one second into 0.5 scaled seconds, so 5 units, and Elapsed counts the scaled
  // time.
  follower->tween()->timeScale = 0.5f;
  world.Step(1, 1.0);
  EXPECT_EQ(follower->transform()->position(), Vector3(5, 0, 0));
  EXPECT_FLOAT_EQ(follower->tween()->Elapsed(), 0.5f);
  follower->speed = 2.0f;
  // At scale 0 the new speed has no effect yet; the next step, back at scale 1, adds 2 units to x
  // = 5.
  follower->tween()->timeScale = 0.0f;
  world.Step(1, 1.0);
  EXPECT_EQ(follower->transform()->position(), Vector3(5, 0, 0));
  follower->tween()->timeScale = 1.0f;
  world.Step(1, 1.0);
  EXPECT_EQ(follower->transform()->position(), Vector3(7, 0, 0));
}

TEST_F(PathFollowerTest, EndsAtTheLastPointAndDropsTheTween) {
  int ends = 0;
  std::vector<int> reached;
  follower->movementEnd = [&] { ++ends; };
  follower->waypointReached = [&](int i) { reached.push_back(i); };
  follower->StartMove();
  // The copy keeps the tween alive after the follower drops it, so its inactive state can be read
  // below.
  auto tween = follower->tween();
  // Fifty units on a path of 20: both remaining waypoints are reported in one frame, and the rest
  // of the step is discarded at the end.
  world.Step(1, 5.0);
  EXPECT_EQ(follower->transform()->position(), Vector3(10, 0, 10));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(follower->isMoving());
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(PathFollowerTest, PauseHoldsForItsTimeOrUntilResumed) {
  follower->StartMove();
  follower->Pause(1.0f);
  world.Step(1, 0.5);
  EXPECT_TRUE(follower->isPaused());
  // The second half second uses up the pause but does not move the object; movement starts with
  // the next frame, 0.1 s for 1 unit.
  world.Step(1, 0.5);
  EXPECT_FALSE(follower->isPaused());
  EXPECT_EQ(follower->transform()->position(), Vector3(0, 0, 0));
  world.Step(1, 0.1);
  EXPECT_EQ(follower->transform()->position(), Vector3(1, 0, 0));

  // Without a time the pause has no end of its own, so ten seconds pass with no movement.
  follower->Pause();
  world.Step(10, 1.0);
  EXPECT_EQ(follower->transform()->position(), Vector3(1, 0, 0));
  follower->Resume();
  world.Step(1, 0.1);
  EXPECT_EQ(follower->transform()->position(), Vector3(2, 0, 0));
}

TEST_F(PathFollowerTest, LoopsBackToTheFirstPoint) {
  follower->loopType = PathLoopType::loop;
  follower->StartMove();
  world.Step(1, 2.5);  // 25 units: the whole path and 5 more
  EXPECT_EQ(follower->transform()->position(), Vector3(5, 0, 0));
  EXPECT_TRUE(follower->isMoving());
}

// Speeds far beyond the path's length: whole laps are dropped, an infinite or undefined step
// does nothing, and the frame always ends.
TEST_F(PathFollowerTest, LoopingAtAnySpeedEndsItsFrame) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    PathLoopType loop;
    float speed;
    float timeScale;
    Vector3 expected;  // after one 0.5 s frame
  } cases[] = {
      {PathLoopType::loop, 1e12f, 1.0f, Vector3(10, 0, 2)},     // 499999997952 = 20 * n + 12
      {PathLoopType::pingPong, 1e12f, 1.0f, Vector3(8, 0, 0)},  // 40 * n + 32: out and 12 back
      {PathLoopType::loop, inf, 1.0f, Vector3(0, 0, 0)},
      {PathLoopType::pingPong, std::numeric_limits<float>::quiet_NaN(), 1.0f, Vector3(0, 0, 0)},
      {PathLoopType::loop, 10.0f, inf, Vector3(0, 0, 0)},
      {PathLoopType::pingPong, std::numeric_limits<float>::max(), 1.0f, Vector3(0, 0, 0)},
      {PathLoopType::none, inf, 1.0f, Vector3(0, 0, 0)},
  };
  // In the first case the 12 units left over are 10 along x and 2 along z.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    follower->loopType = c.loop;
    follower->speed = c.speed;
    follower->transform()->SetPosition(Vector3(0, 0, 0));
    follower->StartMove();
    // Set after StartMove, because each move creates a new tween with a scale of 1.
    follower->tween()->timeScale = c.timeScale;
    world.Step(1, 0.5);
    Vector3 at = follower->transform()->position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    // Half the largest float is still finite, so this step does move; its remainder is not worked
    // out, and only a finite position is required. The undefined speed differs from every number
    // and so is compared.
    if (c.speed != std::numeric_limits<float>::max()) {
      EXPECT_LT(Vector3::Distance(at, c.expected), 1e-3f) << at.ToString();
    }
    // A refused step leaves the move running, even for the case that does not loop.
    EXPECT_TRUE(follower->isMoving());
    follower->Stop();
  }
}

TEST_F(PathFollowerTest, DisabledOrDestroyedFollowersStayPut) {
  follower->StartMove();
  follower->SetEnabled(false);
  world.Step(1, 0.5);
  EXPECT_EQ(follower->transform()->position(), Vector3(0, 0, 0));
  follower->SetEnabled(true);
  world.Step(1, 0.5);
  // The disabled frame is not caught up: only the 0.5 s after enabling counts.
  EXPECT_EQ(follower->transform()->position(), Vector3(5, 0, 0));
  Destroy(follower->gameObject());
  world.Step(2, 0.5);
  // The path object and its three waypoints remain; the mover is gone.
  EXPECT_EQ(world.world().objectCount(), 4u);
}

TEST_F(PathFollowerTest, AnEmptyPathDoesNotStart) {
  GameObject* empty = GameObject::Create("Empty");
  // The new path object has no children to serve as waypoints, so StartMove warns and returns
  // before it creates a tween.
  follower->SetPath(empty->AddComponent<WaypointPath>());
  follower->StartMove();
  EXPECT_FALSE(follower->isMoving());
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "has no waypoints"));
}

}  // namespace
}  // namespace Engine
