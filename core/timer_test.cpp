/*
 * Runs timers frame by frame in a test world, where one step is a quarter second, and checks when
 * their callbacks fire and what state they report. SetUp leaves a manager already ticking, so a
 * timer that a fixture test registers gets its first tick at the next Step. Callbacks capture
 * local flags and counters by reference, and the tests compare these after a known number of
 * frames. The last test goes without the fixture, because it needs a world where no manager has
 * been created.
 */
#include "core/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/register_core.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace Template {
namespace {

// Frames of a quarter second: exact in binary, so timer arithmetic lands on the frame.
constexpr double kDelta = 0.25;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCore(world.registry());
    // A running manager, so timers registered between frames get their first tick next frame.
    Timer::Register(1000, nullptr);
    // The 1000-second timer does not complete during a test: even the full 100 frames of
    // FramesUntil cover only 25 seconds.
    Step();
  }
  void Step(int frames = 1) { world.Step(frames, kDelta); }

  // Steps until flag is set; the number of frames it took, or -1 after max frames.
  int FramesUntil(const bool& flag, int max = 100) {
    // The flag is read only after a step, so one that is already set on entry still gives 1. The
    // limit turns a timer that never fires into -1, a failed comparison instead of an endless
    // loop.
    for (int frame = 1; frame <= max; ++frame) {
      Step();
      if (flag) return frame;
    }
    return -1;
  }

  // Looked up anew at each call, because a test may destroy the manager and have it replaced;
  // nullptr when there is none.
  static Timer::TimerManager* Manager() { return Engine::FindObjectOfType<Timer::TimerManager>(); }

  Engine::TestWorld world;
};

// A single timer of zero length fires at its first tick and stops, while a looping one fires once
// per tick: three steps, three calls.
TEST_F(TimerTest, ZeroDurationCompletesAtEveryTick) {
  int once = 0, looped = 0;
  auto single = Timer::Register(0, [&] { ++once; });
  Timer::Register(
      0, [&] { ++looped; }, nullptr, true);
  Step(3);
  EXPECT_EQ(once, 1);
  EXPECT_TRUE(single->isCompleted());
  EXPECT_EQ(looped, 3);
}

// The closing 1.0 in the list shows that the update callback also runs on the tick that completes
// the timer.
TEST_F(TimerTest, CompletesAfterItsDurationAndReportsElapsed) {
  bool done = false;
  std::vector<float> updates;
  auto timer = Timer::Register(
      1.0f, [&] { done = true; }, [&](float e) { updates.push_back(e); });
  EXPECT_EQ(FramesUntil(done), 4);
  EXPECT_EQ(updates, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(timer->GetTimeElapsed(), 1.0f);
  EXPECT_EQ(timer->GetRatioComplete(), 1.0f);
  EXPECT_EQ(timer->GetTimeRemaining(), 0.0f);
}

TEST_F(TimerTest, OwnTimeScaleStretchesTheClock) {
  bool normal = false, fast = false, frozen = false;
  Timer::Register(1.0f, [&] { normal = true; });
  auto twice = Timer::Register(1.0f, [&] { fast = true; });
  // At scale 2 each frame adds 0.5, so one second is reached in two frames.
  twice->timeScale = 2;
  auto stopped = Timer::Register(1.0f, [&] { frozen = true; });
  stopped->timeScale = 0;
  EXPECT_EQ(FramesUntil(fast), 2);
  // Counting resumes after the two frames already stepped, so the unscaled timer completes at
  // frame 4 in total.
  EXPECT_EQ(FramesUntil(normal), 2);
  Step(20);
  EXPECT_FALSE(frozen);
  EXPECT_EQ(stopped->GetTimeElapsed(), 0.0f);
}

TEST_F(TimerTest, GlobalTimeScaleZeroStopsGameTimeButNotRealTime) {
  bool game = false, real = false;
  Engine::Time::SetTimeScale(0);
  Timer::Register(0.5f, [&] { game = true; });
  Timer::Register(
      0.5f, [&] { real = true; }, nullptr, false, true);
  // Ten frames are 2.5 real seconds, well past the half second, yet with the global scale at 0
  // only the timer registered with the last argument true advances.
  Step(10);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Engine::Time::SetTimeScale(2);
  EXPECT_EQ(FramesUntil(game), 1);  // a quarter second of real time is half a second of game time
  // The scale is set through a static call, not on the fixture, so it is put back to 1 here.
  Engine::Time::SetTimeScale(1);
}

TEST_F(TimerTest, PauseMovesTheCompletion) {
  bool done = false;
  auto timer = Timer::Register(1.0f, [&] { done = true; });
  Step(2);
  timer->Pause();
  EXPECT_TRUE(timer->isPaused());
  Step(20);  // five seconds paused
  EXPECT_EQ(timer->GetTimeElapsed(), 0.5f);
  EXPECT_FALSE(done);
  Timer::Resume(timer);
  // Half a second had elapsed before the pause, so the other half takes two frames.
  EXPECT_EQ(FramesUntil(done), 2);
}

TEST_F(TimerTest, CancelWithAndWithoutCompletion) {
  int completeCalls = 0, quietCalls = 0;
  auto completing = Timer::Register(1.0f, [&] { ++completeCalls; });
  auto quiet = Timer::Register(1.0f, [&] { ++quietCalls; });
  Step();
  // Passing true runs the completion callback inside the call, without waiting for a tick.
  completing->Cancel(true);
  EXPECT_EQ(completeCalls, 1);
  completing->Cancel(true);  // already done: nothing
  Timer::Cancel(quiet);
  // A cancelled timer keeps the elapsed time it had reached, here one frame.
  EXPECT_EQ(quiet->GetTimeElapsed(), 0.25f);
  Step(10);
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(quietCalls, 0);
  EXPECT_TRUE(quiet->isCancelled());
  // The static forms accept a null timer and do nothing that the test must handle.
  Timer::Cancel(nullptr);
  Timer::Pause(nullptr);
  Timer::Resume(nullptr);
}

TEST_F(TimerTest, CompletionSeesItsTimerNotYetDone) {
  // Declared before registration and captured by reference, so the callback can read the handle
  // that Register returns. This works because the callback runs in Step, after the assignment.
  std::shared_ptr<Timer> timer;
  // Starts as true so that a callback that never runs fails the test.
  bool doneInside = true;
  timer = Timer::Register(0.25f, [&] { doneInside = timer->isDone(); });
  Step();
  EXPECT_FALSE(doneInside);
  EXPECT_TRUE(timer->isDone());
}

TEST_F(TimerTest, SkipCurrentLoopRestartsALoopingTimer) {
  int calls = 0;
  auto looping = Timer::Register(
      1.0f, [&] { ++calls; }, nullptr, true);
  auto single = Timer::Register(1.0f, [&] { ++calls; });
  Step(3);
  // Both timers stand at 0.75. The skip fires the looping timer's callback at once and restarts it
  // from zero, so its next call comes at frame 3 + 4 = 7; the single timer is left as it was.
  looping->SkipCurrentLoop();
  single->SkipCurrentLoop();
  EXPECT_EQ(calls, 1);
  Step(3);
  EXPECT_EQ(calls, 2);  // the single timer completes at frame 4
  Step(1);
  EXPECT_EQ(calls, 3);  // the looping one a full run after the skip
}

class OwnerComponent : public Engine::Component {};

TEST_F(TimerTest, OwnerDestructionEndsTheTimer) {
  Engine::GameObject* owner = Engine::GameObject::Create("Owner");
  auto* ownerComponent = owner->AddComponent<OwnerComponent>();
  int updates = 0, completions = 0;
  TimerExtensions::AttachTimer(
      ownerComponent, 0.5f, [&] { ++completions; }, [&](float) { ++updates; });
  Step();
  EXPECT_EQ(updates, 1);
  // Without the destruction the next frame would bring the timer to 0.5 and complete it.
  Engine::DestroyImmediate(owner);
  Step(5);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TimerTest, DisabledOwnerDoesNotEndTheTimer) {
  auto* owner = Engine::GameObject::Create("Owner")->AddComponent<OwnerComponent>();
  owner->SetEnabled(false);
  bool done = false;
  Timer::Register(
      0.5f, [&] { done = true; }, nullptr, false, false, owner);
  EXPECT_EQ(FramesUntil(done), 2);
}

TEST_F(TimerTest, TimersOfOneFrameTickInRegistrationOrder) {
  std::string order;
  Timer::Register(0, [&] { order += "a"; });
  Timer::Register(0, [&] { order += "b"; });
  Timer::Register(0, [&] { order += "c"; });
  Step();
  EXPECT_EQ(order, "abc");
}

// The outer callback registers the inner timer while the manager is ticking; the new one has to
// wait for the following frame, even with zero duration.
TEST_F(TimerTest, TimerRegisteredInACallbackTicksNextFrame) {
  int inner = 0;
  Timer::Register(0, [&] { Timer::Register(0, [&] { ++inner; }); });
  Step();
  EXPECT_EQ(inner, 0);
  Step();
  EXPECT_EQ(inner, 1);
}

// The failing timer loops, so if it were not ended it would throw and log in each of the three
// frames. The second timer, registered after it, still ticks every time.
TEST_F(TimerTest, ThrowingCallbackIsLoggedAndEndsOnlyItsTimer) {
  int after = 0, updates = 0;
  auto failing = Timer::Register(
      0, [] { throw std::runtime_error("boom"); }, [&](float) { ++updates; }, true);
  Timer::Register(
      0, [&] { ++after; }, nullptr, true);
  Step(3);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Exception, "boom"));
  EXPECT_EQ(world.log().Count(Engine::LogType::Exception), 1u);
  EXPECT_TRUE(failing->isDone());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(after, 3);
}

// The first timer ticks before the second, so its callback cancels the second ahead of that one's
// first tick. The count of 0 also covers the long timer from SetUp.
TEST_F(TimerTest, CancelAllFromInsideACallback) {
  int first = 0, second = 0;
  auto a = Timer::Register(
      0,
      [&] {
        ++first;
        Timer::CancelAllRegisteredTimers();
      },
      nullptr, true);
  auto b = Timer::Register(
      0, [&] { ++second; }, nullptr, true);
  Step(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(a->isCancelled());
  EXPECT_TRUE(b->isCancelled());
  EXPECT_EQ(Manager()->timerCount(), 0u);
}

TEST_F(TimerTest, CancelAllDropsWaitingTimersWithoutCancellingThem) {
  auto ticking = Timer::Register(5, nullptr);
  Step();
  // Registered after the step, so it has not been ticked when everything is cancelled. It is
  // dropped from the manager, but its own state changes only through the later Cancel.
  auto waiting = Timer::Register(5, nullptr);
  Timer::CancelAllRegisteredTimers();
  EXPECT_TRUE(ticking->isCancelled());
  EXPECT_FALSE(waiting->isCancelled());
  Timer::Cancel(waiting);  // the manager no longer holds it; still safe
  EXPECT_TRUE(waiting->isCancelled());
}

TEST_F(TimerTest, DestroyedManagerCancelsItsTimersAndIsReplaced) {
  auto old = Timer::Register(5, nullptr);
  Step();
  Engine::Destroy(Manager()->gameObject());
  // Destroy takes effect during the step, so the checks have to follow it.
  Step();
  EXPECT_TRUE(old->isCancelled());
  EXPECT_EQ(Manager(), nullptr);
  bool fired = false;
  Timer::Register(0, [&] { fired = true; });
  // Register creates the new manager at once, before any step. ASSERT ends the test here on null,
  // since the next line dereferences the pointer.
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(Manager()->gameObject()->name(), "TimerManager");
  Step();
  EXPECT_TRUE(fired);
}

TEST(TimerWithoutManagerTest, CancelAllCreatesNoManager) {
  Engine::TestWorld world;
  Timer::CancelAllRegisteredTimers();
  EXPECT_EQ(Engine::FindObjectOfType<Timer::TimerManager>(), nullptr);
  // Zero objects shows that the call left nothing behind in the world, not even an empty object.
  EXPECT_EQ(world.world().objectCount(), 0u);
}

}  // namespace
}  // namespace Template
