/*
 * Exercises Engine::Input through a TestWorld: a test feeds fingers, mouse buttons or keys, calls
 * tw.Step() to run a frame, then reads what that frame sees. Fed input stays invisible until the
 * step, so the order feed, step, read matters. When two changes to the same finger, button or key
 * are fed before one step, they are expected to spread over successive frames. Clear and
 * World::Reset are the exceptions that act at once, without a step. The last test covers the key
 * names alone and needs no world.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so each test steps its own TestWorld.
class InputTest : public ::testing::Test {
 protected:
  TestWorld tw;
};

TEST_F(InputTest, FingerGoesThroughItsPhasesAndEndedStaysOneFrame) {
  Input::FingerDown(7, {10, 20});
  EXPECT_EQ(Input::touchCount(), 0) << "nothing is seen before the frame";
  tw.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 7);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(10, 20));
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  // Nothing was fed since the last step, so the finger that is still down turns Stationary instead
  // of repeating Began.
  tw.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // From (10, 20) to (13, 24) is a delta of (3, 4). The deltaTime check relies on a default Step
  // lasting 1/60 of a second.
  Input::FingerMove(7, {13, 24});
  tw.Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vector2(3, 4));
  EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 60.0f);

  // FingerUp takes no position, so the Ended touch must report the last one fed, (13, 24).
  Input::FingerUp(7);
  tw.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vector2(13, 24));

  tw.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// All three calls come before the first step. The down shows in frame one and the up in frame two;
// the move gets no Moved frame of its own.
TEST_F(InputTest, DownAndUpBeforeOneFrameStillGiveBeganThenEnded) {
  Input::FingerDown(1, {5, 5});
  Input::FingerMove(1, {6, 5});
  Input::FingerUp(1);
  // Phases from three frames go into one list. An empty frame adds nothing, so the third step
  // proves that Ended is not repeated.
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 3; ++i) {
    tw.Step();
    for (int k = 0; k < Input::touchCount(); ++k) phases.push_back(Input::GetTouch(k).phase);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

// Finger 3 goes down before finger 1 and so takes index 0: the order follows time, not the id.
TEST_F(InputTest, TouchesKeepTheOrderFingersWentDownAndShiftAfterAnEnd) {
  Input::FingerDown(3, {1, 1});
  Input::FingerDown(1, {2, 2});
  tw.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // The cancelled finger keeps index 0 for one more frame. Once it leaves, finger 1 shifts from
  // index 1 to 0, so code that follows a touch across frames must match fingerId, not the index.
  Input::FingerCancel(3);
  tw.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  tw.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // The same finger id may go down again while its old touch is still shown as ended.
  Input::FingerUp(1);
  // Both calls precede one step, so that frame lists id 1 twice: the old touch as Ended first,
  // then the new one as Began. An id is therefore not unique within a frame.
  Input::FingerDown(1, {9, 9});
  tw.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, UnknownFingersAndBadIndexes) {
  // A move or an up for a finger that is not down must not create a touch.
  Input::FingerMove(4, {1, 1});
  Input::FingerUp(4);
  tw.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), ArgumentError);
  EXPECT_THROW(Input::GetTouch(-1), ArgumentError);
  // Feeding and reading treat a bad button differently: setting button 3 throws, while asking for
  // button 7 just answers false.
  EXPECT_THROW(Input::SetMouseButton(3, true), ArgumentError);
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, MouseButtonShowsEachChangeForOneFrame) {
  Input::SetMousePosition({40, 50});
  Input::SetMouseButton(0, true);
  Input::SetMouseButton(0, false);
  tw.Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));
  // The release is already fed, yet the button still counts as held in this frame; the release
  // takes effect in the next one.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  tw.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  tw.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PointerIsTouchZeroElseMouse) {
  Input::SetMousePosition({1, 2});
  tw.Step();
  EXPECT_EQ(Input::pointerPosition(), Vector2(1, 2));
  // The mouse position stays at (1, 2), but a touch takes precedence over it as soon as a frame
  // shows one.
  Input::FingerDown(0, {30, 40});
  tw.Step();
  EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40));
}

TEST_F(InputTest, WorldResetForgetsEverythingAndReinstalls) {
  Input::FingerDown(0, {30, 40});
  tw.Step();
  // The touch list is empty straight after the reset, without a step. Feeding finger 2 afterwards
  // works with no explicit Install call.
  World::Reset();
  EXPECT_EQ(Input::touchCount(), 0);
  Input::FingerDown(2, {1, 1});
  tw.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, KeyIsDownOneFrameHeldThenUpOneFrame) {
  Input::SetKey(KeyCode::V, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::V)) << "nothing is seen before the frame";
  tw.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::V));
  EXPECT_TRUE(Input::GetKey(KeyCode::V));
  // The press of V must not leak into another key.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
  tw.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::V));
  EXPECT_TRUE(Input::GetKey(KeyCode::V));
  // The release follows the same rule as the press: the up edge lasts one frame, and the key is no
  // longer held in that frame.
  Input::SetKey(KeyCode::V, false);
  tw.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::V));
  EXPECT_FALSE(Input::GetKey(KeyCode::V));
  tw.Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::V));
}

TEST_F(InputTest, KeyPressAndReleaseBeforeOneFrameGiveADownFrameThenAnUpFrame) {
  Input::SetKey(KeyCode::Space, true);
  Input::SetKey(KeyCode::Space, false);
  // Each pair is (down, up) for one frame. The two edges never share a frame, and the third pair
  // shows that neither lingers.
  std::vector<std::pair<bool, bool>> seen;
  for (int i = 0; i < 3; ++i) {
    tw.Step();
    seen.emplace_back(Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space));
  }
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
}

TEST_F(InputTest, KeyNoneAndClearAndResetForgetKeys) {
  Input::SetKey(KeyCode::None, true);
  tw.Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
  // 999 matches no enumerator; such a key must read as not held.
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(999)));

  Input::SetKey(KeyCode::P, true);
  tw.Step();
  // Clear takes effect at once: P reads as released with no step in between.
  Input::Clear();
  EXPECT_FALSE(Input::GetKey(KeyCode::P));
  // This press is fed but not yet seen by a frame when the reset comes, so the following step must
  // not show it.
  Input::SetKey(KeyCode::P, true);
  World::Reset();
  tw.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P)) << "a reset drops what was fed";
}

TEST(KeyCodeNames, RoundTripAndUnknownNames) {
  // KeyCodeFromName returns an optional, and an empty one never equals a key, so an unrecognised
  // name fails here too.
  for (KeyCode key : {KeyCode::Space, KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::V, KeyCode::Z,
                      KeyCode::Alpha0, KeyCode::Alpha9}) {
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  EXPECT_EQ(KeyCodeName(KeyCode::LeftArrow), "LeftArrow");
  EXPECT_EQ(KeyCodeName(KeyCode::P), "P");
  // Names must match exactly: "v" differs in case, "Left" is only the start of LeftArrow, and
  // "Alpha10" runs past Alpha1.
  for (const char* bad : {"", "v", "Left", "F1", "Alpha10"}) EXPECT_FALSE(KeyCodeFromName(bad)) << bad;
}

}  // namespace
}  // namespace Engine
