/*
 * Checks tweens by stepping a test world a fixed number of frames and comparing what the tweens
 * wrote. Most tests tween the fixture's value or a local, keep the handle to read its state, and
 * log completions in locals captured by reference. Values move only when a step runs the late
 * frame phase, while kills, completions and a world reset act at once.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

// A power of two, so adding steps up loses nothing in floating point: 32 steps are exactly half a
// second. The exact comparisons and frame counts below rely on it.
constexpr double kStep = 1.0 / 64.0;

class TweenTest : public ::testing::Test {
 protected:
  TestWorld world;
  float value = 0.0f;

  TweenHandle FloatTo(float end, float duration) {
    return TweenFloat([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

TEST_F(TweenTest, FirstAdvanceIsInTheNextFrameWithTheDefaultEase) {
  auto tween = FloatTo(10.0f, 1.0f);
  EXPECT_FALSE(tween->HasStarted());
  world.Step(32, kStep);         // half of the duration
  // 1 - (1 - 0.5)^2 is 0.75, and 0.75 of the way from 0 to 10 is 7.5.
  EXPECT_FLOAT_EQ(value, 7.5f);  // OutQuad at 0.5
  world.Step(32, kStep);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_EQ(RunningTweenCount(), 0u);
}

TEST_F(TweenTest, TweenMadeDuringAFrameWaitsForTheNext) {
  struct Maker : Component {
    std::function<void()> make;
    void Update() override {
      // Emptied before the call, so only one Update makes a tween; a second would replace the
      // handle under test.
      if (make) std::exchange(make, nullptr)();
    }
  };
  TweenHandle tween;
  GameObject::Create("maker")->AddComponent<Maker>()->make = [&] {
    tween = FloatTo(1.0f, 1.0f);
    tween->SetEase(Ease::Linear);
  };
  world.Step(1, kStep);
  EXPECT_EQ(tween->Elapsed(), 0.0f);
  world.Step(1, kStep);
  EXPECT_EQ(tween->Elapsed(), static_cast<float>(kStep));
}

TEST_F(TweenTest, KillStopsSilentlyCompleteJumpsToTheEndAndCalls) {
  int calls = 0;
  auto killed = FloatTo(10.0f, 1.0f);
  killed->OnComplete([&] { ++calls; });
  world.Step(16, kStep);
  float at = value;
  killed->Kill();
  // 64 more frames pass the 1 s duration, so a tween that still ran would show in the value and
  // the count.
  world.Step(64, kStep);
  EXPECT_EQ(value, at);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(killed->IsActive());

  auto completed = FloatTo(-4.0f, 1.0f);
  completed->OnComplete([&] { ++calls; });
  completed->Complete();
  EXPECT_EQ(value, -4.0f);
  EXPECT_EQ(calls, 1);
  completed->Complete();  // once only
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutCallbacks) {
  GameObject* go = GameObject::Create("target");
  int calls = 0;
  auto tween = TweenLocalPosition(go->transform(), Vector3{8.0f, 0.0f, 0.0f}, 1.0f);
  tween->OnComplete([&] { ++calls; });
  world.Step(16, kStep);
  EXPECT_GT(go->transform()->localPosition().x, 0.0f);
  Destroy(go);
  // 16 + 80 frames are 1.5 s, past the 1 s duration: a tween that outlived its target would have
  // completed by now.
  world.Step(80, kStep);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FALSE(tween->IsComplete());
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroGameTweensWait) {
  Time::SetTimeScale(0.0f);
  float real = 0.0f;
  auto unscaled = TweenFloat([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f);
  unscaled->SetUnscaled();
  auto game = FloatTo(1.0f, 0.5f);
  world.Step(32, kStep);
  EXPECT_TRUE(unscaled->IsComplete());
  EXPECT_EQ(real, 1.0f);
  EXPECT_TRUE(game->IsActive());
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, ChainedCompletionsAddUpExactly) {
  std::vector<int> ends;
  auto first = FloatTo(1.0f, 0.5f);
  first->OnComplete([&] {
    ends.push_back(Time::frameCount());
    // The first ends in frame 32. This one first advances in frame 33 and needs 16 frames for 0.25
    // s, so it ends in frame 48.
    FloatTo(2.0f, 0.25f)->OnComplete([&] { ends.push_back(Time::frameCount()); });
  });
  world.Step(80, kStep);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], 32);
  EXPECT_EQ(ends[1], 48);  // 0.75 s after the start at 1/64 s a frame
  EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, SequencePlaysItemsInOrderCarryingLeftoverTime) {
  GameObject* go = GameObject::Create("punch");
  Transform* t = go->transform();
  auto seq = NewSequence();
  std::vector<std::string> order;
  auto up = TweenLocalScale(t, 1.2f, 0.25f);
  up->OnComplete([&] { order.push_back("up"); });
  auto down = TweenLocalScale(t, 1.0f, 0.25f);
  down->OnComplete([&] { order.push_back("down"); });
  // down reads its start scale when its turn comes, so it runs from the 1.2 that up left, not from
  // the scale at the time it was made.
  seq->Append(up).Append(down);
  seq->OnComplete([&] { order.push_back("seq"); });
  EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
  EXPECT_EQ(RunningTweenCount(), 1u);  // items run only through the sequence
  world.Step(16, kStep);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.2f);
  world.Step(16, kStep);
  EXPECT_EQ(t->localScale().x, 1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"up", "down", "seq"}));
  EXPECT_THROW(NewSequence()->Append(up), ArgumentError);  // ended
}

TEST_F(TweenTest, KillTweensOfTargetKillsOrCompletes) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  TweenLocalScale(a->transform(), 2.0f, 1.0f);
  TweenLocalPosition(a->transform(), Vector3{1, 1, 1}, 1.0f);
  TweenLocalScale(b->transform(), 3.0f, 1.0f);
  // The shortcuts made the transform the target, so the transform is passed here, not the game
  // object.
  EXPECT_EQ(KillTweensOf(a->transform()), 2);
  EXPECT_EQ(KillTweensOf(b->transform(), true), 1);
  // No step has run: the 3 was written by completing, and a keeps its scale of 1 because killed
  // tweens write nothing.
  EXPECT_EQ(b->transform()->localScale().x, 3.0f);
  EXPECT_EQ(a->transform()->localScale().x, 1.0f);
  EXPECT_EQ(RunningTweenCount(), 0u);
}

TEST_F(TweenTest, TextTweenTypesVisibleCodePointsAtASpeed) {
  std::vector<std::string> shown;
  auto tween =
      TweenText([&](const std::string& s) { shown.push_back(s); }, "<color=#f00>红</color>字", 2.0f, true);
  tween->SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(tween->Duration(), 1.0f);  // two characters at two a second
  world.Step(64, kStep);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "<color=#f00>红</color>字");
  for (const std::string& s : shown) {
    // These are the texts with 0, 1 and 2 characters visible: tags stay whole and a multi-byte
    // character is not cut.
    EXPECT_TRUE(s == "<color=#f00>" || s == "<color=#f00>红</color>" || s == "<color=#f00>红</color>字") << s;
  }
  EXPECT_EQ(shown.size(), 3u);  // each length written once
}

TEST_F(TweenTest, IntTweenRoundsHalvesToEvenAndValuesEndExactly) {
  int count = 0;
  auto tween = TweenInt([&] { return count; }, [&](int v) { count = v; }, 5, 1.0f);
  // Linear puts frame 32 at exactly 2.5; the default ease would give 3.75 and test no tie.
  tween->SetEase(Ease::Linear);
  world.Step(32, kStep);
  EXPECT_EQ(count, 2);  // 2.5 goes to 2
  world.Step(32, kStep);
  EXPECT_EQ(count, 5);
}

TEST_F(TweenTest, CompletionErrorsAreLoggedAndOthersRunOn) {
  // A duration of 0 ends the tween on its first advance, so one frame shows that the throw did not
  // stop the other.
  auto bad = FloatTo(1.0f, 0.0f);
  bad->OnComplete([] { throw std::runtime_error("boom"); });
  float other = 0.0f;
  auto good = TweenFloat([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.0f);
  world.Step(1, kStep);
  EXPECT_EQ(other, 1.0f);
  EXPECT_TRUE(world.log().Contains("boom"));
}

TEST_F(TweenTest, WorldResetDropsOldTweens) {
  auto tween = FloatTo(1.0f, 1.0f);
  World::Reset();
  EXPECT_EQ(RunningTweenCount(), 0u);
  EXPECT_FALSE(tween->IsActive());
  auto fresh = FloatTo(1.0f, 0.5f);
  world.Step(32, kStep);
  EXPECT_TRUE(fresh->IsComplete());
}

}  // namespace
}  // namespace Engine
