/*
 * Drives the camera controller with simulated fingers and fixed time steps, then checks the
 * camera's position and size and which strategy is current. The first two fixtures call
 * OnBeginDrag, OnDrag and OnEndDrag themselves and step finger moves through a frame before the
 * OnDrag that uses them; the receiver fixture lets the event system make those calls. A step is
 * 1/64 s, so frame counts are times: 64 frames are one second. Sizes obey two ranges: a pinch may
 * reach 27 to 56, but after release the size returns to 42 to 56. Follows and flights hold a lock,
 * followingTarget, that keeps drags out.
 */
#include "world/camera_mover_and_zoomer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "world/register_world_taps.h"

namespace {

using Engine::GameObject;
using Engine::Input;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using Template::CameraMoverAndZoomer;
using Strategy = CameraMoverAndZoomer::DragStrategy;

constexpr double kStep = 1.0 / 64.0;  // sums of these are exact in float

// Guards the divisions by time and by finger spread: a zero divisor would show up here as NaN or
// infinity.
bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Base fixture with one camera at height 70 and one controller that has already run its first
// frame. Tests that need a controller before its first frame must destroy this one and add
// another.
class CameraMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWorldTaps(world.registry());
    camera = MakeCamera({0, 70, 0}, {60, 0, 0});
    controller = GameObject::Create("CameraMover")->AddComponent<CameraMoverAndZoomer>();
    world.Step(1, kStep);  // the first frame installs the plain strategy
  }
  // Orthographic, looking down at a slant (forward (0, -0.866, 0.5) for a tilt of 60).
  Engine::Camera* MakeCamera(Vector3 position, Vector3 euler, float size = 50) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    auto* c = go->AddComponent<Engine::Camera>();
    c->orthographic = true;
    c->orthographicSize = size;
    return c;
  }
  Transform* Target(Vector3 position) {
    GameObject* go = GameObject::Create("Target");
    go->transform()->SetPosition(position);
    return go->transform();
  }
  float Size() const { return camera->orthographicSize; }
  Vector3 Position() const { return camera->transform()->position(); }
  template <class S>
  S* Current() const {
    // Null when the current strategy is of another type or there is none, so tests use it both to
    // reach a strategy's fields and to check that it is gone.
    return dynamic_cast<S*>(controller->currentStrategy.get());
  }
  void Frames(int n) { world.Step(n, kStep); }

  // Two fingers at a and b, a begun drag, then finger 1 moved to b2 and one drag step.
  void Pinch(Vector2 a, Vector2 b, Vector2 b2) {
    // Both fingers go through a frame before the drag begins, so the spread between a and b is the
    // starting one; the move then gets its own frame before OnDrag. The callers step once more
    // before they read the size.
    Input::FingerDown(0, a);
    Input::FingerDown(1, b);
    Frames(1);
    controller->OnBeginDrag(data);
    Input::FingerMove(1, b2);
    Frames(1);
    controller->OnDrag(data);
  }
  void Release() {
    // The drag ends while the fingers are still known to the input; clearing them first would
    // leave OnEndDrag without touches.
    controller->OnEndDrag(data);
    Input::Clear();
  }

  Engine::TestWorld world;
  Engine::Camera* camera = nullptr;
  CameraMoverAndZoomer* controller = nullptr;
  Engine::PointerEventData data;  // the entry points do not read it
};

TEST_F(CameraMoverTest, PublishesTheFirstInstanceOnly) {
  EXPECT_EQ(CameraMoverAndZoomer::instance(), controller);
  auto* second = GameObject::Create("Second")->AddComponent<CameraMoverAndZoomer>();
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "重复"));
  EXPECT_EQ(CameraMoverAndZoomer::instance(), controller);
  // Destroying any instance clears the published one.
  Engine::Destroy(second->gameObject());
  // Destroy is completed by the next frame, so the published instance is checked only after a
  // step.
  Frames(1);
  // Drops the duplicate error from above, so that the single error counted below is the one logged
  // by instance() when it finds nothing.
  world.log().Clear();
  EXPECT_EQ(CameraMoverAndZoomer::instance(), nullptr);
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 1u);
}

TEST_F(CameraMoverTest, StrategyDefaultsBeforeInit) {
  Strategy plain;
  EXPECT_FLOAT_EQ(plain.whRate, 0.5625f);
  EXPECT_EQ(CameraMoverAndZoomer::kNever, 1.7014117e38f);
  EXPECT_EQ(CameraMoverAndZoomer::kTiny, std::numeric_limits<float>::denorm_min());
  ASSERT_NE(Current<Strategy>(), nullptr);
  // Checked as well as the base type, to show that the strategy in place is the plain one and not
  // the one-finger drag.
  EXPECT_EQ(Current<CameraMoverAndZoomer::SingleFingerDragStrategy>(), nullptr);
  // The plain strategy of the first frame has no camera: it leaves an out-of-range size alone.
  camera->orthographicSize = 80;
  Frames(2);
  EXPECT_EQ(Size(), 80);
}

TEST_F(CameraMoverTest, SpreadingTheFingersZoomsInDownToTheScalingMinimum) {
  camera->orthographicSize = 56;
  Pinch({400, 900}, {600, 900}, {800, 900});  // spread x2
  Frames(1);
  // The spread goes from 200 to 400 px, so the size is 56 * 200 / 400 = 28, just above the pinch
  // minimum of 27.
  EXPECT_FLOAT_EQ(Size(), 28);
  Release();
  camera->orthographicSize = 42;
  Pinch({400, 900}, {600, 900}, {800, 900});
  Frames(1);
  // 42 * 200 / 400 would be 21, so the pinch minimum of 27 applies. That is lower than the 42 the
  // size returns to at rest.
  EXPECT_FLOAT_EQ(Size(), 27);
}

TEST_F(CameraMoverTest, SizeSpringsBackToTheMinimumHalfASecondAfterRelease) {
  camera->orthographicSize = 56;
  Pinch({400, 900}, {600, 900}, {800, 900});
  Frames(1);
  Release();
  // 16 frames are 0.25 s, half of the spring time, so the size must be strictly between the
  // pinched 28 and the resting minimum of 42.
  Frames(16);
  EXPECT_GT(Size(), 28);
  EXPECT_LT(Size(), 42);
  Frames(16);  // 0.5 s
  EXPECT_FLOAT_EQ(Size(), 42);
}

TEST_F(CameraMoverTest, PinchNeverRaisesTheSizeAboveTheMaximum) {
  camera->orthographicSize = 50;
  // The spread shrinks from 400 to 10 px; unclamped, the size would be 50 * 400 / 10 = 2000.
  Pinch({400, 900}, {800, 900}, {410, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(Size(), 56);
}

TEST_F(CameraMoverTest, PinchWithBothSpreadsZeroKeepsTheSize) {
  camera->orthographicSize = 50;
  // Both fingers share one point before and after the move. The ratio of the spreads would be 0 /
  // 0, a NaN that would stay in the camera's size, so the size has to be left as it was.
  Pinch({500, 900}, {500, 900}, {500, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(Size(), 50);
}

TEST_F(CameraMoverTest, ClampSwitchOffLeavesThePinchedSize) {
  controller->runCameraClamOrthographicSize = false;
  camera->orthographicSize = 56;
  Pinch({400, 900}, {600, 900}, {800, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(Size(), 28);  // the pinch still sets it
  Release();
  // One second is twice the spring time, so a spring back to 42 would have finished by now.
  Frames(64);
  EXPECT_FLOAT_EQ(Size(), 28);
}

// One finger: down, `drags` moving drag events of `step` pixels, then a lift.
class PanTest : public CameraMoverTest {
 protected:
  // With liftWhileMoving the last move gets no OnDrag of its own and arrives in the frame of the
  // lift. OnEndDrag then comes 1/64 s after the last drag event with motion still pending, which
  // is what starts a glide. Five drags of 10 px therefore move the finger 60 px in all.
  void Drag(Vector2 from, Vector2 step, int drags, bool liftWhileMoving = true) {
    Vector2 p = from;
    Input::FingerDown(0, p);
    Frames(1);
    controller->OnBeginDrag(data);
    for (int i = 0; i < drags; ++i) {
      p = p + step;
      Input::FingerMove(0, p);
      Frames(1);
      controller->OnDrag(data);
    }
    if (liftWhileMoving) {
      p = p + step;
      Input::FingerMove(0, p);
    }
    Input::FingerUp(0);
    Frames(1);
    controller->OnEndDrag(data);
  }
};

TEST_F(PanTest, GroundFollowsTheFingerAndGlidesToAStopWithinTheInertiaTime) {
  camera->orthographicSize = 50;
  Vector3 start = Position();
  Drag({540, 960}, {10, 0}, 5);
  Vector3 afterDrag = Position();
  // The finger moved right: the camera moves left (negative factor).
  EXPECT_LT(afterDrag.x, start.x);
  // Half a second after the lift the camera must still be drifting the same way as the drag.
  Frames(32);
  Vector3 gliding = Position();
  EXPECT_LT(gliding.x, afterDrag.x);
  // Five more seconds are enough for the glide to end; the extra second after them may shift x by
  // no more than 0.001.
  Frames(5 * 64);
  Vector3 stopped = Position();
  Frames(64);
  EXPECT_NEAR(Position().x, stopped.x, 1e-3f);
  EXPECT_TRUE(Finite(Position()));
  // Panning moves the camera over x and z only, so its height stays at the starting 70.
  EXPECT_FLOAT_EQ(Position().y, 70);
}

TEST_F(PanTest, StaleLastDragGivesAlmostNoInertia) {
  // The same last motion of 10 px, lifted 1/64 s or 2 s after the last drag event.
  auto glide = [&](int stillFrames) {
    Input::FingerDown(0, {540, 960});
    Frames(1);
    controller->OnBeginDrag(data);
    Input::FingerMove(0, {560, 960});
    Frames(1);
    controller->OnDrag(data);
    // OnEndDrag comes stillFrames + 1 frames after the last OnDrag: 0 gives 1/64 s and 127 gives
    // 128 frames, or 2 s.
    Frames(stillFrames);
    Input::FingerMove(0, {570, 960});
    Frames(1);
    Input::FingerUp(0);
    controller->OnEndDrag(data);
    // Measured from the lift, so the distance covered by the drag itself does not count and the
    // second run may start where the first one stopped.
    float atLift = Position().x;
    // Six seconds let the glide run out, so the next call starts from a camera at rest.
    Frames(6 * 64);
    return std::abs(Position().x - atLift);
  };
  float fresh = glide(0);
  float stale = glide(127);
  EXPECT_GT(fresh, 1.0f);
  // The same 10 px spread over 2 s is a far lower speed than over 1/64 s, so the glide must shrink
  // to less than a fiftieth.
  EXPECT_LT(stale, fresh / 50);
}

TEST_F(PanTest, DragAndEndInOneInstantGetNoInertia) {
  Input::FingerDown(0, {540, 960});
  Frames(1);
  controller->OnBeginDrag(data);
  Input::FingerMove(0, {560, 960});
  Frames(1);
  controller->OnDrag(data);
  Input::FingerMove(0, {600, 960});
  Frames(1);
  controller->OnDrag(data);
  // No frame lies between these two calls, so the time since the last drag event is 0. A speed
  // found by dividing by it would be infinite or NaN and would spoil the camera's position for
  // good.
  controller->OnEndDrag(data);  // same instant as the last drag event
  Vector3 atLift = Position();
  Frames(64);
  EXPECT_TRUE(Finite(Position()));
  EXPECT_FLOAT_EQ(Position().x, atLift.x);
}

TEST_F(PanTest, NoInertiaTimeGivesNoInertia) {
  // The zero is the inertia time. The position is compared exactly below: the camera may not move
  // at all after the lift, and a division by this zero may not reach it.
  controller->Set(-2.1f, 0, 2);
  Drag({540, 960}, {10, 0}, 5);
  Vector3 atLift = Position();
  Frames(64);
  EXPECT_TRUE(Finite(Position()));
  EXPECT_EQ(Position(), atLift);
}

TEST_F(PanTest, PositionStaysInTheBoxAfterAnyPan) {
  // Over 1000 px towards the upper right, which pushes the camera towards the low x edge of the
  // box; the second drag goes the opposite way to push it towards the other side.
  Drag({0, 0}, {100, 100}, 10);
  Frames(64);
  Vector3 p = Position();
  EXPECT_GE(p.x, -40);
  EXPECT_LE(p.x, 150);
  EXPECT_GE(p.z, -150);
  EXPECT_LE(p.z, 30);
  EXPECT_FLOAT_EQ(p.y, 70);
  Drag({1000, 1900}, {-100, -100}, 10);
  Frames(64);
  p = Position();
  EXPECT_GE(p.x, -40);
  EXPECT_LE(p.x, 150);
  EXPECT_GE(p.z, -150);
  EXPECT_LE(p.z, 30);
  EXPECT_FLOAT_EQ(p.y, 70);
}

TEST_F(PanTest, InvertedSceneBoxGivesTheMaximumInsteadOfFailing) {
  // The minimum exceeds the maximum on x and z. Raising to the minimum first and lowering to the
  // maximum last settles it: an x of -3 becomes 10, then -10. std::clamp has undefined behaviour
  // for such bounds.
  controller->minPos = {10, 70, 10};
  controller->maxPos = {-10, 70, -10};
  Drag({540, 960}, {10, 0}, 3);
  Frames(1);
  EXPECT_EQ(Position(), Vector3(-10, 70, -10));
}

TEST_F(PanTest, ThreeFingersNeitherPanNorLeaveTheRange) {
  // Starts above the maximum of 56, so the range check at the end also shows that the size is
  // brought back after the release.
  camera->orthographicSize = 70;
  Vector3 start = Position();
  Input::FingerDown(0, {100, 100});
  Input::FingerDown(1, {200, 100});
  Input::FingerDown(2, {300, 100});
  Frames(1);
  controller->OnBeginDrag(data);
  for (int i = 0; i < 10; ++i) {
    // Finger 0 runs from x 100 to 280 and meets finger 1 at x 200 when i is 5, so the spread of
    // the first two fingers passes through zero on the way.
    Input::FingerMove(0, {100.0f + 20 * i, 100});
    Frames(1);
    controller->OnDrag(data);
  }
  controller->OnEndDrag(data);
  Input::Clear();
  Frames(64);
  EXPECT_EQ(Position(), start);
  EXPECT_GE(Size(), 42);
  EXPECT_LE(Size(), 56);
}

TEST_F(PanTest, DragWhileAFollowHoldsTheLockDoesNothing) {
  Transform* target = Target({0, 0, 0});
  // The largest float as the auto-stop time means the follow keeps its lock for the whole drag.
  controller->FollowTarget(target, 1, std::numeric_limits<float>::max(), 1);
  auto* follow = Current<CameraMoverAndZoomer::FollowTargetStrategy>();
  ASSERT_NE(follow, nullptr);
  Drag({540, 960}, {10, 0}, 5);
  // Comparing the pointer, not just the type, shows that the drag neither replaced the follow nor
  // restarted it with a new object.
  EXPECT_EQ(Current<CameraMoverAndZoomer::FollowTargetStrategy>(), follow);
  EXPECT_TRUE(controller->followingTarget);
}

// ---- follow and fly-to ----

TEST_F(CameraMoverTest, StaticFollowTargetTimesTheFlightBySpeed) {
  struct Case {
    float speed;
    float want;
    bool warns;
  };
  // A speed of 50 over a distance of 100 takes 2 s. At 1000 the flight would take 0.1 s or less
  // and is held at the minimum of 0.5 s; zero and negative speeds get the same 0.5 s, with a
  // warning. Height is left out of the distance: counting the drop of 90 would make it about 134.5
  // and the first case fail.
  const Case cases[] = {{50, 2, false}, {1000, 0.5f, false}, {0, 0.5f, true}, {-5, 0.5f, true}};
  for (const Case& c : cases) {
    world.log().Clear();
    Transform* dest = Target({100, -20, 0});  // 100 away on x and z
    EXPECT_FLOAT_EQ(CameraMoverAndZoomer::FollowTarget(dest, c.speed, 0, false), c.want) << c.speed;
    EXPECT_EQ(world.log().Count(Engine::LogType::Warning), c.warns ? 1u : 0u) << c.speed;
    // 160 frames are 2.5 s, longer than the longest flight in the table, so each case starts with
    // the lock free.
    Frames(160);
    EXPECT_FALSE(controller->followingTarget) << c.speed;  // the lock is released after the flight
  }
}

TEST_F(CameraMoverTest, FlyToEasesOutAndZoomsAlong) {
  camera->orthographicSize = 40;
  Vector3 start = Position();
  Transform* dest = Target({20, 0, 0});
  CameraMoverAndZoomer::MoveToTarget(dest, 2, 50, false);
  Frames(64);  // 1 s of 2
  auto* fly = Current<CameraMoverAndZoomer::FollowTargetStrategyOffset>();
  ASSERT_NE(fly, nullptr);
  // Halfway in time but three quarters of the way in effect: easing out as 1 - (1 - t)^2 gives
  // 0.75 for t = 0.5. Position and size below both use this one factor.
  EXPECT_FLOAT_EQ(fly->_Evaluate, 0.75f);
  Vector3 f = camera->transform()->forward().normalized();
  // Goes from the target back up the view ray to the camera's height. f.y is negative, so the
  // factor is too: with f = (0, -0.866, 0.5) it is about -80.8, which puts the camera near (20,
  // 70, -40.4), where the target is in the centre of the view.
  Vector3 p = dest->position() + f * (70 / f.y);
  Vector3 destination(p.x, 70, p.z);
  Vector3 want = start + (destination - start) * 0.75f;
  EXPECT_NEAR(Position().x, want.x, 1e-3f);
  EXPECT_NEAR(Position().z, want.z, 1e-3f);
  EXPECT_FLOAT_EQ(Size(), 40 + 10 * 0.75f);
  Frames(64);
  EXPECT_NEAR(Position().x, destination.x, 1e-3f);
  EXPECT_NEAR(Position().z, destination.z, 1e-3f);
  EXPECT_FLOAT_EQ(Size(), 50);
}

TEST_F(CameraMoverTest, FlyToWithoutSizeZoomsToTheDefault) {
  // A size of 0 selects the default of 60, which is above the 56 that a pinch can reach.
  CameraMoverAndZoomer::MoveToTarget(Target({0, 0, 0}), 1, 0, false);
  Frames(65);
  EXPECT_FLOAT_EQ(Size(), 60);
}

TEST_F(CameraMoverTest, AlwaysLookAtHoldsTheLockUntilStopFollow) {
  CameraMoverAndZoomer::MoveToTarget(Target({0, 0, 0}), 0.5f, 0, true);
  // Two seconds are four times the flight, so the lock is still held because of the last argument
  // and not because the flight is under way.
  Frames(128);
  EXPECT_TRUE(controller->followingTarget);
  CameraMoverAndZoomer::StopFollow();
  // No frame is stepped first: StopFollow has to free the lock and drop the strategy at once.
  EXPECT_FALSE(controller->followingTarget);
  EXPECT_EQ(Current<CameraMoverAndZoomer::FollowTargetStrategyOffset>(), nullptr);
  // The plain strategy brings the size back into range.
  Frames(64);
  EXPECT_LE(Size(), 56);
}

TEST_F(CameraMoverTest, OffsetFollowWithModeZeroPutsThePlainStrategyBack) {
  camera->orthographicSize = 30;
  CameraMoverAndZoomer::FollowTargetWithOffset(Target({5, 0, 5}), 0.5f, {3, 5, 3}, 0);
  // 0.25 s is the middle of the 0.5 s flight; the 32 frames that follow bring it to 0.75 s, past
  // the end.
  Frames(16);
  EXPECT_TRUE(controller->followingTarget);
  Frames(32);
  EXPECT_FALSE(controller->followingTarget);
  EXPECT_EQ(Current<CameraMoverAndZoomer::FollowTargetStrategyOffset>(), nullptr);
  ASSERT_NE(Current<Strategy>(), nullptr);
  Frames(64);
  EXPECT_GE(Size(), 42);
  EXPECT_LE(Size(), 56);
  EXPECT_FLOAT_EQ(Position().y, 70);  // the offset's y of 5 never changes the height
}

TEST_F(CameraMoverTest, FourArgumentFollowReleasesOrStopsAtTheAutoStopTime) {
  Transform* target = Target({0, 0, 0});
  controller->FollowTarget(target, 0.25f, 0.5f, 1);
  // 40 frames are 0.625 s, past the auto-stop time of 0.5 s. Mode 1 then frees the lock but goes
  // on following, while mode 0, used further down, removes the follow strategy too.
  Frames(40);
  EXPECT_FALSE(controller->followingTarget);
  ASSERT_NE(Current<CameraMoverAndZoomer::FollowTargetStrategy>(), nullptr);
  // Still following: the camera tracks the moving target.
  Vector3 before = Position();
  target->SetPosition({10, 0, 0});
  Frames(2);
  EXPECT_NEAR(Position().x - before.x, 10, 1e-3f);

  controller->FollowTarget(target, 0.25f, 0.5f, 0);
  Frames(40);
  EXPECT_FALSE(controller->followingTarget);
  EXPECT_EQ(Current<CameraMoverAndZoomer::FollowTargetStrategy>(), nullptr);
  before = Position();
  target->SetPosition({20, 0, 0});
  Frames(2);
  // Exact equality: once the follow is gone, the target's move may not reach the camera at all.
  EXPECT_EQ(Position(), before);
}

// The running step replaces the strategy it belongs to. The object has to stay alive until that
// step returns, or the rest of the step would work on freed memory.
TEST_F(CameraMoverTest, StrategyReplacedInsideItsOwnStepFinishesIt) {
  // Auto-stop at once with mode 0: the step stops the follow and still moves the camera.
  Transform* target = Target({10, 0, 0});
  controller->FollowTarget(target, 0, 0, 0);
  Frames(1);
  EXPECT_EQ(Current<CameraMoverAndZoomer::FollowTargetStrategy>(), nullptr);
  Vector3 f = camera->transform()->forward().normalized();
  Vector3 want = target->position() + f * (70 / f.y);
  EXPECT_NEAR(Position().x, want.x, 1e-3f);
  EXPECT_NEAR(Position().z, want.z, 1e-3f);
}

TEST_F(CameraMoverTest, ClampSwitchOffFlyToMovesButKeepsTheSize) {
  controller->runCameraClamOrthographicSize = false;
  camera->orthographicSize = 30;
  Vector3 start = Position();
  // The size of 50 asked for here is ignored while the switch is off, and the 30 is not raised to
  // 42 after the flight either.
  CameraMoverAndZoomer::MoveToTarget(Target({30, 0, 30}), 0.5f, 50, false);
  Frames(40);
  EXPECT_NE(Position(), start);
  EXPECT_FLOAT_EQ(Size(), 30);
}

TEST_F(CameraMoverTest, LookAtMarkerSitsWhereTheViewMeetsTheGround) {
  Transform* marker = CameraMoverAndZoomer::GetCameraLookAtPos();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->name(), "CameraLookAtPos");
  // With the camera at height 70 and a tilt of 60, the view ray meets the ground at about z = 70 *
  // 0.5 / 0.866 = 40.4.
  EXPECT_NEAR(marker->position().y, 0, 1e-3f);
  EXPECT_EQ(CameraMoverAndZoomer::GetCameraLookAtPos(), marker);
  // The raw pointer dangles once the object is destroyed; the Ref turns null instead and can still
  // be asked.
  Engine::Ref<Transform> old = marker;
  Engine::Destroy(marker->gameObject());
  Frames(1);
  EXPECT_EQ(old.Get(), nullptr);
  Transform* again = CameraMoverAndZoomer::GetCameraLookAtPos();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name(), "CameraLookAtPos");
  EXPECT_EQ(CameraMoverAndZoomer::GetCamera(), camera);
}

TEST_F(CameraMoverTest, CameraLookingUpIsNotMovedAndTheMarkerStays) {
  // A pitch of -30 makes forward.y positive, so the view ray never reaches the ground ahead and
  // there is no point to look at. The marker keeps its zero position and the flight may not move
  // the camera.
  camera->transform()->SetEulerAngles({-30, 0, 0});
  Transform* marker = CameraMoverAndZoomer::GetCameraLookAtPos();
  EXPECT_EQ(marker->position(), Vector3::zero);
  Vector3 start = Position();
  CameraMoverAndZoomer::MoveToTarget(Target({20, 0, 0}), 0.5f, 0, false);
  Frames(40);
  EXPECT_EQ(Position(), start);
  EXPECT_TRUE(Finite(Position()));
  EXPECT_GE(world.log().Count(Engine::LogType::Warning), 2u);
}

TEST_F(CameraMoverTest, FollowStartedBeforeTheFirstFrameKeepsItsStrategyAndLock) {
  // SetUp has already run the first frame of its controller, so a new one is needed to start a
  // follow before that frame. The first frame normally installs the plain strategy and must not
  // overwrite the follow.
  Engine::Destroy(controller->gameObject());
  Frames(1);
  controller = GameObject::Create("CameraMover")->AddComponent<CameraMoverAndZoomer>();
  controller->FollowTarget(Target({0, 0, 0}), 1, std::numeric_limits<float>::max(), 1);
  Frames(1);
  EXPECT_NE(Current<CameraMoverAndZoomer::FollowTargetStrategy>(), nullptr);
  EXPECT_TRUE(controller->followingTarget);
  CameraMoverAndZoomer::StopFollow();
  EXPECT_FALSE(controller->followingTarget);
}

TEST(CameraMoverWithoutControllerTest, StaticsOnlyLog) {
  Engine::TestWorld world;
  Transform* dest = GameObject::Create("Dest")->transform();
  EXPECT_EQ(CameraMoverAndZoomer::FollowTarget(dest, 50, 0, false), 0);
  CameraMoverAndZoomer::MoveToTarget(dest, 1, 0, false);
  CameraMoverAndZoomer::StopFollow();
  CameraMoverAndZoomer::FollowTargetWithOffset(dest, 1, {}, 0);
  EXPECT_EQ(CameraMoverAndZoomer::GetCamera(), nullptr);
  EXPECT_EQ(CameraMoverAndZoomer::GetCameraLookAtPos(), nullptr);
  // One error for each of the six static calls above, which return 0 or null or do nothing when no
  // controller is published.
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 6u);
  world.Step(1, kStep);
}

// The controller on a full-screen transparent element of a mode-0 canvas, fed by the event
// system's pointer driver as in a scene.
class CameraReceiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWorldTaps(world.registry());
    // A name's place in the list is its layer number, which makes "WorldUI" layer 8. The click
    // test looks it up by name, so the names have to be set first.
    Engine::LayerMask::SetLayerNames(
        {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "WorldUI"});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 70, 0});
    cam->transform()->SetEulerAngles({60, 0, 0});
    camera = cam->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 50;
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    GameObject* receiver = GameObject::Create("CameraReceiver");
    receiver->transform()->SetParent(canvas->transform(), false);
    auto* rect = receiver->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners and a zero size delta stretch the element over its whole parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // Alpha 0 keeps the image invisible, but it still gives the pointer a graphic to hit; without
    // it no drag would reach the controller.
    receiver->AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0);
    controller = receiver->AddComponent<CameraMoverAndZoomer>();
    world.Step(1, kStep);
  }
  void Frames(int n) { world.Step(n, kStep); }
  Vector3 Position() const { return camera->transform()->position(); }

  Engine::TestWorld world;
  Engine::Camera* camera = nullptr;
  CameraMoverAndZoomer* controller = nullptr;
};

TEST_F(CameraReceiverTest, FingerDragPansAndPinchZooms) {
  Vector3 start = Position();
  Input::FingerDown(0, {540, 960});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Input::FingerMove(0, {540.0f + 20 * i, 960});
    Frames(1);
  }
  Input::FingerUp(0);
  Frames(2);
  EXPECT_LT(Position().x, start.x);
  EXPECT_NE(dynamic_cast<CameraMoverAndZoomer::SingleFingerDragStrategy*>(controller->currentStrategy.get()),
            nullptr);
  // Lets the glide of the first drag run out before the pinch begins.
  Frames(6 * 64);

  Input::FingerDown(0, {440, 960});
  Input::FingerDown(1, {640, 960});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Input::FingerMove(0, {440.0f - 10 * i, 960});
    Input::FingerMove(1, {640.0f + 10 * i, 960});
    Frames(1);
  }
  EXPECT_NE(dynamic_cast<CameraMoverAndZoomer::TwoFingerDragStrategy*>(controller->currentStrategy.get()),
            nullptr);
  EXPECT_LT(camera->orthographicSize, 42);  // spread from 200 to 400 px: half of 50, above 27
  EXPECT_GE(camera->orthographicSize, 27);
  Input::FingerUp(0);
  Input::FingerUp(1);
  // 0.625 s is longer than the 0.5 s spring, so the size has settled at the resting minimum.
  Frames(40);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 42);
}

TEST_F(CameraReceiverTest, ClickIsPassedToWorldUiElements) {
  struct Clicked final : Engine::Component, Engine::IPointerClickHandler {
    // Points at a local of the test and must be set before the first click, as OnPointerClick does
    // not check it for null.
    int* count = nullptr;
    void OnPointerClick(Engine::PointerEventData&) override { ++*count; }
  };
  int clicks = 0;
  // A world-space element under the pointer, below the receiver in the hit order.
  GameObject* canvas = GameObject::Create("WorldCanvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>()->sortingOrder = -1;
  Frames(1);  // the canvas takes the screen
  GameObject* badge = GameObject::Create("Badge");
  badge->transform()->SetParent(canvas->transform(), false);
  badge->SetLayer(Engine::LayerMask::NameToLayer("WorldUI"));
  badge->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
  badge->AddComponent<Engine::Image>();
  badge->AddComponent<Clicked>()->count = &clicks;
  badge->transform()->SetPosition({540, 960, 0});
  // Pressed and lifted at one point, so the gesture stays a click and never turns into a drag.
  Input::FingerDown(0, {540, 960});
  Frames(1);
  Input::FingerUp(0);
  Frames(2);
  // Exactly one: the receiver on top may neither swallow the click nor pass it on twice.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
