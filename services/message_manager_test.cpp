/*
 * Checks the main-thread queues through a real manager in a simulated world. Tests post actions
 * that write their names into a shared list, step frames, and compare the list with the expected
 * order. They cover the three queues, both kinds of delay, rejected posts, throwing actions, the
 * manager's destruction and posts from many threads.
 */
#include "services/message_manager.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/time.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Engine::LogType;

class MessageManagerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    manager = CreateManager();
  }
  MessageManager* manager = nullptr;
  std::vector<std::string> ran;
  std::function<void()> Note(std::string what) {
    // The text is captured by value, because the action runs frames after the caller's string may
    // be gone.
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(MessageManagerTest, QueueIdsAreFixed) {
  EXPECT_EQ(MessageManager::totalQueueCount, 3);
  EXPECT_EQ(MessageManager::updateQueue, 0);
  EXPECT_EQ(MessageManager::fixedUpdateQueue, 1);
  EXPECT_EQ(MessageManager::lateUpdateQueue, 2);
}

TEST_F(MessageManagerTest, FrameQueueRunsOneActionPerFrameInPostingOrder) {
  manager->AddActionToQueue(Note("a"), 0);
  manager->AddActionToQueue(Note("b"), 0);
  manager->AddActionToQueue(Note("c"), 0);
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  // The first of these frames runs "c"; the second finds the queue empty and must repeat nothing.
  Step(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MessageManagerTest, FixedQueueRunsOnePerFixedStepIndependentOfFrames) {
  Engine::Time::SetFixedDeltaTime(0.02f);
  for (int i = 0; i < 3; ++i) manager->AddActionToQueue(Note("f" + std::to_string(i)), 1);
  Step(1, 0.001);  // too short for a fixed step
  EXPECT_TRUE(ran.empty());
  // With steps of 0.02 s, 0.061 s holds three of them, and each runs one action within this single
  // frame.
  world_.Step(1, 0.061);  // three fixed steps in one frame
  EXPECT_EQ(ran, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(MessageManagerTest, LateQueueRunsAfterTheFrameQueue) {
  // Posted first but run second: the order between queues follows the frame's phases, not the time
  // of posting.
  manager->AddActionToQueue(Note("late"), 2);
  manager->AddActionToQueue(Note("frame"), 0);
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"frame", "late"}));
}

TEST_F(MessageManagerTest, InvalidPostsAreLoggedAndQueueNothing) {
  struct Case {
    bool nullAction;
    int queueId;
    LogType type;
    std::string text;
  };
  // The null check comes before the id check: a null action for queue 7 gives only the warning,
  // not the unknown-id error.
  const std::vector<Case> cases = {
      {true, 2, LogType::Warning, "[MessageManager] The Action Is Null, Which Will Be Added To Queue2"},
      {true, 7, LogType::Warning, "[MessageManager] The Action Is Null, Which Will Be Added To Queue7"},
      {false, 3, LogType::Error, "[MessageManager] Action Will Added To Unknow QueueId: 3"},
      {false, -1, LogType::Error, "[MessageManager] Action Will Added To Unknow QueueId: -1"},
  };
  for (const auto& c : cases) {
    for (int form = 0; form < 3; ++form) {
      SCOPED_TRACE(c.text + " form " + std::to_string(form));
      world_.log().Clear();
      std::function<void()> action = c.nullAction ? std::function<void()>() : Note("bad");
      if (form == 0) manager->AddActionToQueue(action, c.queueId);
      if (form == 1) manager->AddActionToQueueWithDelay(action, c.queueId, 0.0f);
      if (form == 2) manager->AddActionToQueueWithDelayCycle(action, c.queueId, 1);
      // Comparing the whole list also proves that each form logs the message exactly once.
      EXPECT_EQ(world_.log().Texts(c.type), std::vector<std::string>{c.text});
    }
  }
  Step(5);
  EXPECT_TRUE(ran.empty());
}

TEST_F(MessageManagerTest, DelayCycleRunsOnTheTurnAfterItsCycles) {
  struct Case {
    int delayCycle;
    int frame;  // the frame it runs in, on an otherwise empty queue
  };
  // With 2 cycles the action goes back into the queue on turns 1 and 2 and runs on turn 3. A
  // negative count behaves like 0 and runs on the first turn.
  for (const Case& c : std::vector<Case>{{-3, 1}, {0, 1}, {1, 2}, {2, 3}, {5, 6}}) {
    SCOPED_TRACE(c.delayCycle);
    ran.clear();
    manager->AddActionToQueueWithDelayCycle(Note("x"), 0, c.delayCycle);
    int frames = 0;
    while (ran.empty() && frames < 20) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frame);
  }
}

TEST_F(MessageManagerTest, DelayCycleQueuesBehindLaterPosts) {
  // Turn 1 moves "cycled" to the back, behind "plain". Turn 2 runs "plain" and turn 3 runs
  // "cycled".
  manager->AddActionToQueueWithDelayCycle(Note("cycled"), 0, 1);
  manager->AddActionToQueue(Note("plain"), 0);
  Step(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"plain", "cycled"}));
}

TEST_F(MessageManagerTest, DelayedActionWaitsRealTimeAfterItsTurn) {
  struct Case {
    float timeScale;
    float delay;
  };
  // Time scales of 0 and 4 would stretch or shorten a wait on game time; the same bounds hold for
  // them because the wait counts real time.
  for (const Case& c : std::vector<Case>{{1.0f, 2.0f}, {0.0f, 2.0f}, {4.0f, 1.0f}, {1.0f, 0.0f}}) {
    SCOPED_TRACE(c.timeScale);
    ran.clear();
    Engine::Time::SetTimeScale(c.timeScale);
    manager->AddActionToQueueWithDelay(Note("late"), 0, c.delay);
    Step(1, 0.25);  // its turn: the wait starts now
    double start = world_.clock().Now();
    while (ran.empty() && world_.clock().Now() - start < 10.0) Step(1, 0.25);
    double waited = world_.clock().Now() - start;
    EXPECT_GE(waited, c.delay - 1e-6);
    // The action can only run in a frame, so a 2 second delay may end up to one 0.25 s frame late.
    // The tiny margin absorbs rounding in the clock.
    EXPECT_LE(waited, c.delay + 0.25 + 1e-6);
  }
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(MessageManagerTest, DelayedActionEndsWithTheComponent) {
  manager->AddActionToQueueWithDelay(Note("never"), 0, 1.0f);
  // The action takes its turn here, so it is the running wait, not a queued entry, that the
  // destruction must end.
  Step();
  Engine::Destroy(manager->gameObject());
  world_.StepSeconds(3.0, 0.25);
  EXPECT_TRUE(ran.empty());
}

TEST_F(MessageManagerTest, ActionThatThrowsDoesNotStopTheNext) {
  manager->AddActionToQueue([] { throw std::runtime_error("boom"); }, 0);
  manager->AddActionToQueue(Note("next"), 0);
  Step();
  EXPECT_TRUE(world_.log().Contains(LogType::Exception, "boom"));
  // The throwing action used up this frame's turn, so "next" has to wait for the following frame.
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
}

TEST_F(MessageManagerTest, ActionMayPostToItsOwnQueue) {
  manager->AddActionToQueue(
      [this] {
        ran.push_back("outer");
        manager->AddActionToQueue(Note("inner"), 0);
      },
      0);
  Step();
  // An action posted from inside a running one joins the queue for a later turn; it does not run
  // in the same frame.
  EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(MessageManagerTest, EndpointDropsPostsOnceTheManagerIsGone) {
  // Holding the pointer keeps the queues alive past the manager, as a poster on another thread
  // would.
  auto endpoint = manager->endpoint();
  manager->AddActionToQueue(Note("first"), 0);
  manager->AddActionToQueue(Note("dropped"), 0);
  Engine::Destroy(manager->gameObject());  // takes effect at the end of the frame
  // The manager still gets its update in this frame, so "first" runs. "dropped" is discarded when
  // the endpoint closes.
  Step();
  EXPECT_TRUE(endpoint->closed());
  endpoint->AddActionToQueue(Note("late"), 0);
  EXPECT_EQ(endpoint->Count(0), 0u);
  Step(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  EXPECT_EQ(MessageManager::FindEndpoint(), nullptr);
}

// Many producers post while frames run: every action runs once, on the main thread, and each
// producer's actions run in the order it posted them.
TEST_F(MessageManagerTest, ConcurrentPostsRunOnceInOrderOnTheMainThread) {
  constexpr int kThreads = 8;
  constexpr int kPosts = 10000;
  const auto mainThread = std::this_thread::get_id();
  // Needs no lock, because the actions that fill it run on the main thread. The off-main counter
  // is atomic in case that ever fails.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::atomic<int> done{0};
  auto endpoint = manager->endpoint();
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        endpoint->AddActionToQueue(
            [&, t, i] {
              if (std::this_thread::get_id() != mainThread) ++offMain;
              seen[t].push_back(i);
            },
            0);
      }
      ++done;
    });
  }
  int frames = 0;
  // One action runs per frame, so 80000 posts need at least 80000 frames. The 1000 extra allow for
  // frames that find the queue empty, and the limit keeps a lost action from looping forever.
  const int limit = kThreads * kPosts + 1000;
  while (frames < limit && (done < kThreads || endpoint->Count(0) > 0)) {
    world_.Step(1, 0.0);
    ++frames;
  }
  // The loop may stop at its limit while producers are still posting, so they are joined first and
  // the rest is drained afterwards.
  for (auto& p : producers) p.join();
  while (endpoint->Count(0) > 0) world_.Step(1, 0.0);
  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts)) << t;
    // Order is promised only within one producer; how the threads interleave is left open.
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << t;
  }
}

}  // namespace
}  // namespace Orvo::Testing
