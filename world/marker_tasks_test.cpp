/*
 * Runs the marker and area-value tasks inside small JSON trees and observes them from both sides:
 * lambdas in the TSBridge slots record what the scripts would receive, and the fixture's finished
 * and failed counters show how the run ended. Timing tests count frames of 0.1 s until the finish.
 * Both counters add up over several runs in one test, so a test that starts more than one run must
 * reset them or expect the running total.
 */
#include "world/marker_tasks.h"

#include <vector>

#include "platform/engine/time.h"
#include "world/circle_manager.h"
#include "world/world_tasks_fixture.h"

namespace {

using Engine::Vector3;

class MarkerTasksTest : public WorldTasksTest {
 protected:
  // The sequence reaches FinishAction only after the given task succeeds, so finished rises on
  // success and stays put on failure.
  static std::string Then(const std::string& task) {
    return R"({"task": "Sequence", "children": [)" + task + R"(, {"task": "GameLogic.FinishAction"}]})";
  }
  static constexpr const char* kVars = R"({"Target": {"kind": "object"}})";
  // Dereferences the instance, so it may be called only while a circle manager exists.
  GameLogic::CircleManager& Circles() { return *GameLogic::CircleManager::GetInstance(); }

  // Frames of delta until the run finished; -1 after limit frames.
  int FramesUntilFinished(double delta, int limit = 1000) {
    // Frames stepped before the call are not included, so callers add their starting frame. A
    // finished counter that is already above 0 on entry would give 1 at once.
    for (int i = 1; i <= limit; ++i) {
      world.Step(1, delta);
      if (finished > 0) return i;
    }
    return -1;
  }
};

TEST_F(MarkerTasksTest, CircleCountdownTable) {
  struct Case {
    const char* name;
    const char* type;
    float duration, actorSpeed, truckSpeed, global, timeScale;
    int frames;  // frames of 0.1 s (after the start frame) until the run finishes; -1: never
  };
  // Row one loses 0.3 per frame: six frames leave 0.2 and the seventh gives -0.1. Row two loses
  // 0.05 per frame: twenty leave 0.02 and the 21st passes zero. Its actor speed of 9 would end the
  // wait on the second frame, so using the wrong factor would show.
  const Case cases[] = {
      // 2 s at 1.5 x 2: the timer drops below 0 after about 0.67 s.
      {"actor factors", "Actor", 2.0f, 1.5f, 1.0f, 2.0f, 1.0f, 7},
      {"truck factor", "Truck", 1.02f, 9.0f, 0.5f, 1.0f, 1.0f, 21},
      {"zero duration ends on the first positive delta", "Actor", 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1},
      {"factor 0 keeps running", "Actor", 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, -1},
      {"time scale 0 keeps running", "Actor", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1},
  };
  for (const Case& c : cases) {
    // All rows share one fixture, so the counter and the three speeds are set afresh for each row.
    finished = 0;
    Circles().ActorCircleSpeed = c.actorSpeed;
    Circles().TruckCircleSpeed = c.truckSpeed;
    Circles().GlobalSpeed = c.global;
    std::vector<float> told;
    GameLogic::TSBridge::CircleAction = [&](GameLogic::CircleParam p) { told.push_back(p.Time); };
    auto* target = Actor(std::string("Target ") + c.name, Vector3(), false);
    Run(Then(std::string(R"({"task": "GameLogic.CircleAction", "fields": {"CircleType": ")") + c.type +
             R"(", "Follow": {"var": "Target"}, "Duration": )" + std::to_string(c.duration) + "}}"),
        kVars, {{"Target", target}});
    world.Step(1, 0.1);  // the tree's first tick starts the circle (and counts one step)
    if (c.frames == 1 && finished == 1) {
      // A zero duration may already end in the starting tick.
    } else {
      // Changed only after the starting frame, which therefore runs at normal scale: the last row
      // loses 0.1 once and then stands still. It is set back to 1 right after the count because
      // the scale is global and would affect the cleanup step and the later rows.
      Engine::Time::SetTimeScale(c.timeScale);
      int frames = FramesUntilFinished(0.1, 60);
      Engine::Time::SetTimeScale(1.0f);
      // The starting frame is added back, so row one finishes after 6 more frames and compares as
      // 7. Reaching the limit of 60 stands for never and stays -1.
      EXPECT_EQ(frames < 0 ? -1 : frames + 1, c.frames) << c.name;
    }
    ASSERT_EQ(told.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ(told[0], c.duration) << c.name;  // the script is told the plain duration
    // Clears what this row left under the node, from the last child down so that the remaining
    // indices stay valid. The step that follows lets queued destructions take place before the
    // next row.
    for (int i = node->transform()->childCount() - 1; i >= 0; --i)
      Engine::Destroy(node->transform()->GetChild(i)->gameObject());
    world.Step();
  }
}

TEST_F(MarkerTasksTest, BridgePayloads) {
  auto* target = Actor("Target", Vector3(1, 2, 3), false);
  GameLogic::CircleParam circle;
  GameLogic::ProgressBarParam bar;
  std::string emotion;
  float emotionTime = 0;
  Engine::Transform* emotionFollow = nullptr;
  GameLogic::TSBridge::CircleAction = [&](GameLogic::CircleParam p) { circle = p; };
  GameLogic::TSBridge::ProgressBarAction = [&](GameLogic::ProgressBarParam p) { bar = p; };
  GameLogic::TSBridge::EmotionAction = [&](Engine::Transform* f, Engine::Vector3, std::string e, float t) {
    emotionFollow = f;
    emotion = e;
    emotionTime = t;
  };
  // With durations of 0 each marker ends on its first positive delta, so six frames are enough for
  // the whole sequence. The circle's scale and colour are left out on purpose of the check below,
  // which expects their defaults.
  Run(R"({"task": "Sequence", "children": [
        {"task": "GameLogic.CircleAction", "fields": {"Follow": {"var": "Target"}, "Offset": [0, 2, 0], "Duration": 0}},
        {"task": "GameLogic.ProgressBarAction", "fields": {"Follow": {"var": "Target"}, "Duration": 0, "Icon": "fuel"}},
        {"task": "GameLogic.EmotionAction", "fields": {"Follow": {"var": "Target"}, "Duration": 0, "Emotion": "PaiDui"}},
        {"task": "GameLogic.FinishAction"}]})",
      kVars, {{"Target", target}});
  world.Step(6, 0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(circle.Follow, target->transform());
  EXPECT_FLOAT_EQ(circle.Offset.y, 2.0f);
  EXPECT_FLOAT_EQ(circle.Scale, 1.0f);
  EXPECT_FLOAT_EQ(circle.Color.g, 0.87f);
  EXPECT_EQ(bar.Icon, "fuel");
  EXPECT_EQ(bar.Follow, target->transform());
  EXPECT_EQ(emotion, "PaiDui");
  EXPECT_EQ(emotionFollow, target->transform());
  EXPECT_FLOAT_EQ(emotionTime, 0.0f);
}

TEST_F(MarkerTasksTest, EmotionIgnoresTheCircleFactorsAndEmptySlotsStillWait) {
  // A global speed of 0 would hold a circle forever; the emotion must still end because it counts
  // down at a fixed speed of 1.
  Circles().GlobalSpeed = 0.0f;
  auto* target = Actor("Target", Vector3(), false);
  // At 0.1 per frame, ten frames leave about 0.05 and the eleventh drops below zero. The duration
  // lies between two multiples of the step, so rounding cannot shift the result by a frame.
  Run(Then(
          R"({"task": "GameLogic.EmotionAction", "fields": {"Follow": {"var": "Target"}, "Duration": 1.05}})"),
      kVars, {{"Target", target}});
  world.Step(1, 0.1);
  EXPECT_EQ(FramesUntilFinished(0.1, 60) + 1, 11);
}

TEST_F(MarkerTasksTest, MissingFollowOrManagerFailsTheRun) {
  // The variable is declared but given no object, so the error can name it while its value is
  // empty.
  Run(Then(R"({"task": "GameLogic.CircleAction", "fields": {"Follow": {"var": "Target"}, "Duration": 1}})"),
      kVars);
  world.Step(2);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "follow target Target is absent"));

  // Removed immediately rather than at the end of the frame, so the next run already starts
  // without a manager. That run gets a live target, which leaves the manager as the only thing
  // absent.
  Engine::DestroyImmediate(managers->gameObject());
  auto* target = Actor("Target", Vector3(), false);
  Run(Then(
          R"({"task": "GameLogic.ProgressBarAction", "fields": {"Follow": {"var": "Target"}, "Duration": 1}})"),
      kVars, {{"Target", target}});
  world.Step(2);
  // The counter was not reset, so 2 means one failure from each run.
  EXPECT_EQ(failed, 2);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no CircleManager"));
}

TEST_F(MarkerTasksTest, AreaValueTasksAskWithTheRunsAreaNameAndSerial) {
  std::vector<std::string> asked;
  GameLogic::TSBridge::AreaIntFunc = [&](std::string key, std::string area, int serial) {
    asked.push_back(key + "|" + area + "|" + std::to_string(serial));
    // Answers grow by ten with each question, so a value stored in the wrong variable would show:
    // the first question gives A 10 and the fourth gives D 40.
    return static_cast<int>(asked.size()) * 10;
  };
  GameLogic::TSBridge::AreaFloatFunc = [&](std::string key, std::string area, int serial) {
    asked.push_back(key + "|" + area + "|" + std::to_string(serial));
    return 2.5f;
  };
  // Differs from the serial 2 expected below, so a task that sent the port instead would be
  // noticed.
  info->ParkPort = 99;
  GameLogic::Behavior* run = Run(
      R"({"task": "Sequence", "children": [
        {"task": "GameLogic.GetAreaLevel", "fields": {"Level": {"var": "A"}}},
        {"task": "GameLogic.GetAreaMaxParkCount", "fields": {"MaxParkCount": {"var": "B"}}},
        {"task": "GameLogic.GetAreaUnlockParkCount", "fields": {"UnlockParkCount": {"var": "C"}}},
        {"task": "GameLogic.GetParkLevel", "fields": {"Level": {"var": "D"}}},
        {"task": "GameLogic.GetAreaCircleTime", "fields": {"Time": {"var": "T"}}}]})",
      R"({"A": {"kind": "int"}, "B": {"kind": "int"}, "C": {"kind": "int"}, "D": {"kind": "int"}, "T": {"kind": "float"}})");
  // One frame must be enough for all five, since each task has its result as soon as its OnStart
  // returns.
  world.Step(1);
  EXPECT_EQ(asked, (std::vector<std::string>{"AreaLevel|Gas|2", "MaxParkCount|Gas|2", "UnlockParkCount|Gas|2",
                                             "ParkLevel|Gas|2", "CircleTime|Gas|2"}));
  EXPECT_EQ(*Variable<int>(run, "A"), 10);
  EXPECT_EQ(*Variable<int>(run, "D"), 40);
  EXPECT_FLOAT_EQ(*Variable<float>(run, "T"), 2.5f);
}

TEST_F(MarkerTasksTest, EmptyAreaSlotFailsTheRunInsteadOfInventingAValue) {
  Run(Then(R"({"task": "GameLogic.GetAreaLevel", "fields": {"Level": {"var": "A"}}})"),
      R"({"A": {"kind": "int"}})");
  world.Step(2);
  EXPECT_EQ(failed, 1);
  // Shows that the sequence stopped at the failed question and did not go on to FinishAction.
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "AreaIntFunc is empty"));
}

TEST(EmotionTypeTest, NamesAreTheMembers) {
  EXPECT_EQ(GameLogic::EmotionTypeName(GameLogic::EmotionType::Laugh), "Laugh");
  EXPECT_EQ(GameLogic::EmotionTypeName(GameLogic::EmotionType::YiZi), "YiZi");
  // 42 is no member of the enum, so its digits are expected.
  EXPECT_EQ(GameLogic::EmotionTypeName(static_cast<GameLogic::EmotionType>(42)), "42");
}

}  // namespace
