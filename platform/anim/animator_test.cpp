/*
 * Runs the Animator component against a throwaway TestWorld, with no controller attached. The
 * fixture gives one actor three states, and each test then drives it through plays or parameter
 * writes and reads the results back. The checks cover name hashing, which state counts as current,
 * what the play and write records keep, and how unknown names are reported.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/engine/test_world.h"
#include "platform/engine/world.h"

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterPlatformAnim(world.registry());
    animator = Engine::GameObject::Create("Actor")->AddComponent<Engine::Animator>();
    animator->states = {"Idle", "Walk", "Sit"};
  }
  // GoogleTest constructs a new fixture for each test, so warning counts and recorded plays never
  // carry over from one test to the next.
  Engine::TestWorld world;
  Engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, HashIsStableAndDistinguishesNames) {
  EXPECT_EQ(Engine::Animator::StringToHash("Walk"), Engine::Animator::StringToHash("Walk"));
  EXPECT_NE(Engine::Animator::StringToHash("Walk"), Engine::Animator::StringToHash("Idle"));
  // CRC-32 of "123456789" is the check value of the polynomial.
  EXPECT_EQ(static_cast<uint32_t>(Engine::Animator::StringToHash("123456789")), 0xCBF43926u);
}

TEST_F(AnimatorTest, FirstStateIsCurrentUntilSomethingPlays) {
  EXPECT_EQ(animator->CurrentStateHash(0), Engine::Animator::StringToHash("Idle"));
  animator->Play("Walk", 0, 0.0f);
  EXPECT_EQ(animator->CurrentStateName(0), "Walk");
  // Plays by hash and leaves out layer and time, so the second record must show the default
  // constants, while the first shows the explicit 0 and 0.0f.
  animator->Play(Engine::Animator::StringToHash("Sit"));
  EXPECT_EQ(animator->CurrentStateName(0), "Sit");
  ASSERT_EQ(animator->playCalls().size(), 2u);
  EXPECT_EQ(animator->playCalls()[0].layer, 0);
  EXPECT_EQ(animator->playCalls()[0].normalizedTime, 0.0f);
  EXPECT_EQ(animator->playCalls()[1].layer, Engine::Animator::kDefaultLayer);
  EXPECT_EQ(animator->playCalls()[1].normalizedTime, Engine::Animator::kDefaultTime);
}

TEST_F(AnimatorTest, PlayHistoryStaysBoundedOverALongSession) {
  // The last index, 29,999, is odd, so the final play is "Sit"; the checks below rely on that to
  // show that the newest record survives trimming.
  for (int i = 0; i < 30'000; ++i) animator->Play(i % 2 == 0 ? "Walk" : "Sit", 0, 0.0f);
  EXPECT_EQ(animator->playCalls().size(), Engine::Animator::kPlayCallLimit);
  EXPECT_EQ(animator->playCalls().back().state, "Sit");
  EXPECT_EQ(animator->CurrentStateName(0), "Sit");
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
  animator->Play("Walk", 0, 0.0f);
  animator->Play("Dance", 0, 0.0f);
  // 12345 goes to the hash overload and matches none of the three states. Together with "Dance"
  // that makes two warnings, and neither call may add to the single recorded play.
  animator->Play(12345);
  EXPECT_EQ(animator->CurrentStateName(0), "Walk");
  EXPECT_EQ(animator->playCalls().size(), 1u);
  EXPECT_EQ(world.log().Count(Engine::LogType::Warning), 2u);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Warning, "Dance"));
}

TEST_F(AnimatorTest, AnimatorWithoutStatesReportsHashZero) {
  auto* empty = Engine::GameObject::Create("Empty")->AddComponent<Engine::Animator>();
  EXPECT_EQ(empty->CurrentStateHash(0), 0);
  EXPECT_EQ(empty->CurrentStateName(0), "");
}

}  // namespace

namespace {

TEST_F(AnimatorTest, FloatAndIntWritesAreRecordedWithOrWithoutParameters) {
  animator->SetFloat("Speed", 0.5f);
  animator->SetInteger("Clock", 2);
  animator->SetFloat("Speed", 0.25f);
  animator->SetBool("Open", true);  // bools are not part of the record
  ASSERT_EQ(animator->parameterWrites().size(), 3u);
  EXPECT_EQ(animator->parameterWrites()[1].name, "Clock");
  EXPECT_EQ(animator->parameterWrites()[1].type, Engine::AnimatorParameterType::Int);
  EXPECT_EQ(animator->parameterWrites()[1].intValue, 2);
  ASSERT_NE(animator->LastWrite("Speed"), nullptr);
  EXPECT_EQ(animator->LastWrite("Speed")->floatValue, 0.25f);
  // Nothing wrote "Count", so a null pointer is the answer for a name without a record.
  EXPECT_EQ(animator->LastWrite("Count"), nullptr);
  // Without a controller the parameter itself still reads as missing.
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);

  // Writes twice the limit on top of the three earlier ones: size() must stop at the limit, while
  // total() goes on counting the records that were dropped.
  for (size_t i = 0; i < 2 * Engine::Animator::kParameterWriteLimit; ++i) animator->SetInteger("Clock", 1);
  EXPECT_EQ(animator->parameterWrites().size(), Engine::Animator::kParameterWriteLimit);
  EXPECT_EQ(animator->parameterWrites().total(), 3 + 2 * Engine::Animator::kParameterWriteLimit);
}

}  // namespace
