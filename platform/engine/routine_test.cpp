/*
 * Tests the scheduler through whole frames: a test starts routines on a Host, steps the world and
 * compares what the routines wrote with what the frame count or clock allows. Results go to
 * variables of the test, passed by reference, so they stay readable after a coroutine frame is
 * gone; they must outlive the stepping. The fixture's TestWorld supplies the world, its clock and
 * the log that the failure tests search.
 */
#include "platform/engine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/test_world.h"
#include "platform/engine/time.h"

namespace Engine {
namespace {

class Host : public Component {};

// steps is 1 once the routine has started and 2 once its wait has ended; finished tells an ended
// routine from one that was stopped.
struct Progress {
  int steps = 0;
  bool finished = false;
};

Routine GameWait(Progress& p, float seconds) {
  ++p.steps;
  co_await WaitForSeconds(seconds);
  ++p.steps;
  p.finished = true;
}

Routine RealWait(Progress& p, float seconds) {
  ++p.steps;
  co_await WaitForSecondsRealtime(seconds);
  ++p.steps;
  p.finished = true;
}

class RoutineTest : public ::testing::Test {
 protected:
  Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
  TestWorld tw;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  Progress p;
  Coroutine c = MakeHost()->StartCoroutine(GameWait(p, 1.0f));
  EXPECT_EQ(p.steps, 1);
  EXPECT_TRUE(c.IsRunning());
}

// Game time is real time multiplied by the scale: at scale 2, 0.45 s real gives 0.9 s of game time
// and the 1 s wait still holds, while 0.55 s gives 1.1 s and ends it. At scale 0 game time stands
// still, so only the real wait ends.
TEST_F(RoutineTest, BothClocksUnderTimeScales) {
  struct Case {
    float scale;
    double realSeconds;  // real time stepped
    bool gameDone;       // a 1 s game-time wait has ended
    bool realDone;       // a 1 s real-time wait has ended
  };
  // Each time is at least one 0.05 s step away from the limit, so rounding in the summed clock
  // cannot turn a result.
  const Case cases[] = {
      {0.0f, 5.0, false, true}, {2.0f, 0.45, false, false}, {2.0f, 0.55, true, false},
      {2.0f, 1.05, true, true}, {1.0f, 0.95, false, false}, {1.0f, 1.05, true, true},
  };
  for (const auto& c : cases) {
    // A world per case, so no routine or clock reading from the case before takes part.
    TestWorld fresh;
    Time::SetTimeScale(c.scale);
    Progress game, real;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(GameWait(game, 1.0f));
    host->StartCoroutine(RealWait(real, 1.0f));
    fresh.StepSeconds(c.realSeconds, 0.05);
    EXPECT_EQ(game.finished, c.gameDone) << "scale " << c.scale << " after " << c.realSeconds;
    EXPECT_EQ(real.finished, c.realDone) << "scale " << c.scale << " after " << c.realSeconds;
  }
}

TEST_F(RoutineTest, YieldNullWaitsOneFrameAndWaitUntilPolls) {
  int frames = 0;
  bool flag = false;
  std::vector<int> seen;
  Host* host = MakeHost();
  // State comes in as parameters, not captures: the closure is a temporary that dies after this
  // statement, whereas parameters live in the coroutine frame.
  host->StartCoroutine([](std::vector<int>& seen) -> Routine {
    for (int i = 0; i < 3; ++i) {
      seen.push_back(Time::frameCount());
      co_yield nullptr;
    }
  }(seen));
  host->StartCoroutine([](bool& flag, int& frames) -> Routine {
    co_await WaitUntil([&flag] { return flag; });
    frames = Time::frameCount();
  }(flag, frames));
  tw.Step(3);
  // The first value is written inside the start call in frame 0, the others in frames 1 and 2;
  // frame 3 only ends the loop.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(frames, 0);
  flag = true;
  tw.Step();
  // Three frames passed with the flag down, so the fourth is the first whose check can succeed.
  EXPECT_EQ(frames, 4);
}

TEST_F(RoutineTest, NestedRoutineAndTaskAreAwaited) {
  Progress inner;
  std::vector<std::string> order;
  TaskCompletionSource<int> source;
  Host* host = MakeHost();
  host->StartCoroutine([](Progress& inner, std::vector<std::string>& order, Task<int> task) -> Routine {
    co_await GameWait(inner, 0.1f);
    order.push_back("inner done");
    int value = co_await task;
    order.push_back("task " + std::to_string(value));
  }(inner, order, source.task()));
  // Four steps: the 0.1 s wait ends in the second or third, depending on rounding, and the outer
  // routine, tested before the nested one, goes on in the step after.
  tw.StepSeconds(0.2, 0.05);
  EXPECT_EQ(order, (std::vector<std::string>{"inner done"}));
  source.SetResult(42);
  tw.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"inner done", "task 42"}));
}

TEST_F(RoutineTest, StoppedByHandleOwnerDestroyOrDeactivation) {
  Progress byHandle, byDestroy, byDeactivate, byDisable, all;
  Host* a = MakeHost("a");
  Host* b = MakeHost("b");
  Host* c = MakeHost("c");
  Host* d = MakeHost("d");
  Coroutine handle = a->StartCoroutine(GameWait(byHandle, 0.5f));
  a->StartCoroutine(GameWait(all, 0.5f));
  b->StartCoroutine(GameWait(byDestroy, 0.5f));
  c->StartCoroutine(GameWait(byDeactivate, 0.5f));
  d->StartCoroutine(GameWait(byDisable, 0.5f));
  a->StopCoroutine(handle);
  EXPECT_FALSE(handle.IsRunning());
  Destroy(b->gameObject());
  c->gameObject()->SetActive(false);
  d->SetEnabled(false);  // a disabled component keeps its routines, as the engine does
  tw.Step();
  // Of five routines the second one on a and the one on d are left.
  EXPECT_EQ(tw.world().routineCount(), 2u);
  tw.StepSeconds(1.0, 0.1);
  EXPECT_FALSE(byHandle.finished);
  EXPECT_TRUE(all.finished);
  EXPECT_FALSE(byDestroy.finished);
  EXPECT_FALSE(byDeactivate.finished);
  EXPECT_TRUE(byDisable.finished);
  c->gameObject()->SetActive(true);
  tw.StepSeconds(1.0, 0.1);
  EXPECT_FALSE(byDeactivate.finished) << "reactivation does not bring a routine back";

  Progress refused;
  EXPECT_FALSE(c->gameObject()->transform() == nullptr);
  c->gameObject()->SetActive(false);
  EXPECT_FALSE(c->StartCoroutine(GameWait(refused, 0.1f)));
  // Zero steps: a refused routine does not even run its first step.
  EXPECT_EQ(refused.steps, 0);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsSafely) {
  Host* host = MakeHost();
  bool after = false;
  host->StartCoroutine([](Host* host, bool& after) -> Routine {
    co_yield nullptr;
    // The step goes on after its owner is gone, up to the next co_yield; the routine must not
    // touch host again.
    DestroyImmediate(host->gameObject());
    co_yield nullptr;
    after = true;
  }(host, after));
  tw.Step(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  Host* host = MakeHost();
  host->StartCoroutine([]() -> Routine {
    co_yield nullptr;
    throw InvalidOperationError("routine broke");
  }());
  tw.Step(2);
  EXPECT_TRUE(tw.log().Contains(LogType::Exception, "routine broke"));
  EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST_F(RoutineTest, TaskContinuationRunsInALaterFrame) {
  TaskCompletionSource<std::string> source;
  std::string got;
  source.task().ContinueWith([&got](const Task<std::string>& t) { got = t.Result(); });
  source.SetResult("done");
  EXPECT_EQ(got, "") << "not inline";
  EXPECT_THROW(source.SetResult("again"), InvalidOperationError);
  tw.Step();
  EXPECT_EQ(got, "done");
  TaskCompletionSource<int> failing;
  failing.SetException(std::make_exception_ptr(IOError("disk")));
  EXPECT_TRUE(failing.task().IsFaulted());
  EXPECT_THROW(failing.task().Result(), IOError);
}

// A wait object as panels hand out: done once its flag is set; raises once its subject is gone.
class FlagWait : public CustomYieldInstruction {
 public:
  bool done = false;
  bool broken = false;
  bool keepWaiting() override {
    if (broken) throw InvalidOperationError("subject is gone");
    return !done;
  }
};

Routine AwaitInstruction(Progress& p, std::shared_ptr<CustomYieldInstruction> wait) {
  ++p.steps;
  co_await wait;
  p.finished = true;
}

TEST_F(RoutineTest, CustomWaitHoldsWhileKeepWaitingAndARaisingCheckEndsTheRoutine) {
  Host* host = MakeHost();
  auto wait = std::make_shared<FlagWait>();
  Progress p;
  host->StartCoroutine(AwaitInstruction(p, wait));
  tw.Step(3);
  EXPECT_FALSE(p.finished);
  wait->done = true;
  tw.Step(1);
  EXPECT_TRUE(p.finished);

  auto broken = std::make_shared<FlagWait>();
  Progress q;
  Coroutine running = host->StartCoroutine(AwaitInstruction(q, broken));
  // Set after the start, which does not call keepWaiting; the first check comes in the next step
  // and raises there, outside the routine's body.
  broken->broken = true;
  tw.Step(1);
  EXPECT_FALSE(q.finished);
  EXPECT_FALSE(running.IsRunning());
  EXPECT_TRUE(tw.log().Contains(LogType::Exception, "subject is gone"));

  Progress r;
  host->StartCoroutine(AwaitInstruction(r, nullptr));  // nothing to wait for: one frame
  tw.Step(1);
  EXPECT_TRUE(r.finished);
}

}  // namespace
}  // namespace Engine
