/*
 * Checks input scripts at three stages: the events that parsing makes of the JSON steps, the files
 * a run picks up, and what Engine::Input and the immediate-mode buttons show once events are fed.
 * Feeding tests repeat one cycle: advance the clock, call FeedUntil with it, step the test world
 * one frame, then read the input state. Frames last 1/64 s, which binary floating point holds
 * exactly, so a step's time can be matched to a frame number by hand. The fixture fixes the screen
 * at 200 by 100 pixels, on which the expected coordinates rest.
 */
#include "runner/input_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/input/gui.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Runner {
namespace {

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;
using Kind = InputEvent::Kind;

// The origin is fixed because the error tests look for "test.json" in front of some messages.
InputScript Parse(const std::string& text) {
  return InputScript::Parse(nlohmann::json::parse(text), "test.json");
}

// The order of the two members matters: saved_ stands after tw, so the facts are copied once the
// world is built, and the destructor puts them back while the world still exists.
class InputScriptTest : public ::testing::Test {
 protected:
  // Starts from a copy of the current facts, so just the screen size differs. The 2:1 shape also
  // settles how wide a camera sees: an orthographic size of 5 covers 20 by 10 world units, or 10
  // pixels to a unit.
  InputScriptTest() : saved_(Engine::Application::Facts()) {
    Engine::ApplicationFacts facts = saved_;
    facts.screenWidth = 200;
    facts.screenHeight = 100;
    Engine::Application::SetFacts(facts);
  }
  ~InputScriptTest() override { Engine::Application::SetFacts(saved_); }

  // Runs frames of 1/64 s, feeding the script before each, and records finger 0's phases.
  std::vector<std::string> Play(InputScript& script, double seconds) {
    std::vector<std::string> seen;
    // The time moves on before the feed, so the first frame is fed at 1/64 s, not at 0: 0.015625
    // seconds give one frame and 0.1875 give twelve. The small margin keeps rounding in the length
    // from adding a frame.
    for (double t = 0; t < seconds - 1e-9;) {
      t += 1.0 / 64;
      // Feeding has to come before the step, or the events would show a frame later than the
      // expected lists say.
      script.FeedUntil(t);
      tw.Step(1, 1.0 / 64);
      for (int i = 0; i < Input::touchCount(); ++i) {
        Engine::Touch touch = Input::GetTouch(i);
        // Indexed by the phase's number, so the names must stay in the order of TouchPhase.
        const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        seen.push_back(std::to_string(touch.fingerId) + " " + names[static_cast<int>(touch.phase)] + " " +
                       std::to_string(int(touch.position.x)) + "," + std::to_string(int(touch.position.y)));
      }
    }
    return seen;
  }

  Engine::TestWorld tw;
  Engine::ApplicationFacts saved_;
};

// The steps are listed latest first, so the result also shows the sorting. The drag spreads 4
// moves over 0.5 s, one each 0.125 s from 1.125 to 1.5, and lifts after the 0.25 s hold at 1.75.
// The tap and the pinch give no duration and so show the defaults, 0.1 s and 0.5 s.
TEST_F(InputScriptTest, HelpersExpandIntoFingerEventsInTimeOrder) {
  InputScript s = Parse(R"({"steps": [
      {"time": 2, "action": "pinch", "center": [100, 50], "from": 20, "to": 60, "moves": 2, "fingers": [3, 4]},
      {"time": 1, "action": "drag", "from": [0, 0], "to": [40, 0], "duration": 0.5, "moves": 4, "hold": 0.25},
      {"time": 0.5, "action": "tap", "position": [10, 20]}]})");
  std::vector<std::pair<double, Kind>> got;
  for (const auto& e : s.events()) got.emplace_back(e.time, e.kind);
  std::vector<std::pair<double, Kind>> want = {
      {0.5, Kind::FingerDown},   {0.6, Kind::FingerUp},    {1.0, Kind::FingerDown},
      {1.125, Kind::FingerMove}, {1.25, Kind::FingerMove}, {1.375, Kind::FingerMove},
      {1.5, Kind::FingerMove},   {1.75, Kind::FingerUp},   {2.0, Kind::FingerDown},
      {2.0, Kind::FingerDown},   {2.25, Kind::FingerMove}, {2.25, Kind::FingerMove},
      {2.5, Kind::FingerMove},   {2.5, Kind::FingerMove},  {2.5, Kind::FingerUp},
      {2.5, Kind::FingerUp}};
  ASSERT_EQ(got.size(), want.size());
  // Times are compared with a tolerance because sums such as 0.5 + 0.1 need not be exact. Kinds
  // are compared by position, which also pins the order among equal times: at 2.5 both last moves
  // come before both ups.
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
    EXPECT_EQ(got[i].second, want[i].second) << i;
  }
  // The pinch's fingers start 20 px apart on the x axis.
  EXPECT_EQ(s.events()[8].finger, 3);
  // The tap makes 2 events and the drag 6, so the pinch's downs are events 8 and 9. Half of the
  // distance 20 lies on each side of the centre: 100 - 10 and 100 + 10.
  EXPECT_EQ(s.events()[8].position->pixels, Vector2(90, 50));
  EXPECT_EQ(s.events()[9].position->pixels, Vector2(110, 50));
}

// In frames of 1/64 s the steps fall on frames 2, 4, 4 and 6. Finger 0 has no step in frame 3 and
// is Stationary there; in frame 4 the move and the up arrive together and show as one Ended at the
// moved position.
TEST_F(InputScriptTest, FeedingShowsEachStepInTheFrameThatReachesIt) {
  InputScript s = Parse(R"({"steps": [
      {"time": 0.03125, "action": "down", "position": [5, 6]},
      {"time": 0.0625, "action": "move", "position": [9, 6]},
      {"time": 0.0625, "action": "up"},
      {"time": 0.09375, "action": "tap", "finger": 1, "position": [1, 2], "duration": 0}]})");
  // The tap of no duration feeds its down and up together in frame 6, yet Began and Ended take a
  // frame each, so a game that looks once a frame misses neither.
  EXPECT_EQ(Play(s, 0.1875), (std::vector<std::string>{"0 Began 5,6", "0 Stationary 5,6", "0 Ended 9,6",
                                                       "1 Began 1,2", "1 Ended 1,2"}));
  EXPECT_TRUE(s.done());
}

// The second step leaves out the position and so sets the button alone.
TEST_F(InputScriptTest, MouseStepsSetPositionAndButton) {
  InputScript s = Parse(R"({"steps": [
      {"time": 0, "action": "mouse", "position": [7, 8], "button": true},
      {"time": 0.03125, "action": "mouse", "button": false}]})");
  s.FeedUntil(0.015625);
  tw.Step(1, 1.0 / 64);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Engine::Vector3(7, 8, 0));
  // The step's time equals the clock here, which shows that an event is fed at its time and not
  // just after it.
  s.FeedUntil(0.03125);
  tw.Step(1, 1.0 / 64);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// Covers both ways to a screen point, through the camera for the truck and through the canvas for
// the button, and then feeds steps that use such names.
TEST_F(InputScriptTest, NamedObjectsGiveTheirScreenPoints) {
  Engine::GameObject* cam = Engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // The camera looks straight down, so world x runs along the screen and world z up it.
  cam->transform()->SetPosition({0, 10, 0});
  cam->transform()->SetEulerAngles({90, 0, 0});
  cam->AddComponent<Engine::Camera>()->orthographic = true;  // size 5: 20 × 10 world units
  // At 10 pixels to a unit from the middle (100, 50), the truck lies at 100 + 50 = 150 across and
  // 50 + 25 = 75 up; its height does not count.
  Engine::GameObject::Create("Truck")->transform()->SetPosition({5, 0, 2.5f});

  Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>()->Place();
  Engine::GameObject* button = Engine::GameObject::Create("Button");
  button->transform()->SetParent(canvas->transform(), false);
  auto* rect = button->AddComponent<Engine::RectTransform>();
  // With the pivot in its own corner, the rectangle grows right and up from the anchored position
  // and covers 0 to 20 by 0 to 10 pixels, which puts its centre at (10, 5).
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({20, 10});
  rect->SetAnchoredPosition({-100, -50});  // lower-left corner of the screen

  auto truck = InputScript::ScreenPointOf("Truck");
  ASSERT_TRUE(truck);
  EXPECT_NEAR(truck->x, 150.0f, 1e-3f);
  EXPECT_NEAR(truck->y, 75.0f, 1e-3f);
  EXPECT_EQ(InputScript::ScreenPointOf("Canvas/Button"), Vector2(10, 5));
  EXPECT_FALSE(InputScript::ScreenPointOf("Nobody"));

  // The offset is added to the button's centre: 10 + 1 and 5 + 1. Finger 1's down is skipped for
  // want of an object, and its up then has no touch to end, so finger 0 alone is seen.
  InputScript s = Parse(R"({"steps": [
      {"time": 0, "action": "down", "position": {"object": "Canvas/Button", "offset": [1, 1]}},
      {"time": 0, "action": "down", "finger": 1, "position": {"object": "Nobody"}},
      {"time": 0, "action": "up", "finger": 1}]})");
  EXPECT_EQ(Play(s, 0.015625), std::vector<std::string>{"0 Began 11,6"});
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "no screen point for the object \"Nobody\""));
}

// The cases also pin some finer rules: steps are counted from 1, key names are case-sensitive ("v"
// fails where "V" is a key), and "None" is refused although KeyCode has it.
TEST_F(InputScriptTest, MalformedStepsNameTheirFileAndStep) {
  struct Case {
    const char* text;
    // A part of the expected message, found anywhere in it, so the rest of the wording may change.
    const char* message;
  } cases[] = {
      {R"([])", "test.json: an input script is an object with a \"steps\" list"},
      {R"({"steps": [{"action": "tap", "position": [1, 2]}]})", "test.json: step 1: \"time\" is missing"},
      {R"({"steps": [{"time": -1, "action": "up"}]})", "step 1: \"time\" must be at least"},
      {R"({"steps": [{"time": 0, "action": "up"}, {"time": 1, "action": "jump"}]})",
       "step 2: unknown action \"jump\""},
      {R"({"steps": [{"time": 0, "action": "tap", "position": [1]}]})", "\"position\" must be [x, y]"},
      {R"({"steps": [{"time": 0, "action": "tap", "position": "Truck"}]})", "\"position\" must be [x, y]"},
      {R"({"steps": [{"time": 0, "action": "down", "finger": -1, "position": [1, 2]}]})",
       "\"finger\" is out of range"},
      {R"({"steps": [{"time": 0, "action": "drag", "from": [0, 0], "to": [1, 1], "moves": 0}]})",
       "\"moves\" is out of range"},
      {R"({"steps": [{"time": 0, "action": "pinch", "center": [0, 0], "from": 1, "to": 2, "fingers": [1, 1]}]})",
       "\"fingers\" must be two different finger ids"},
      {R"({"steps": [{"time": 0, "action": "mouse"}]})", "a mouse step needs"},
      {R"({"steps": [5]})", "step 1: a step must be an object"},
      {R"({"steps": [{"time": 0, "action": "press", "key": "v"}]})", "\"key\" must name a key"},
      {R"({"steps": [{"time": 0, "action": "press", "key": "None"}]})", "\"key\" must name a key"},
      {R"({"steps": [{"time": 0, "action": "press", "keys": []}]})", "\"keys\" must be a list"},
      {R"({"steps": [{"time": 0, "action": "press", "keys": ["V", 3]}]})", "\"keys\" must name a key"},
      {R"({"steps": [{"time": 0, "action": "press"}]})", "needs one of \"key\" or \"keys\""},
      {R"({"steps": [{"time": 0, "action": "key", "key": "V", "keys": ["D"], "down": true}]})",
       "needs one of \"key\" or \"keys\""},
      {R"({"steps": [{"time": 0, "action": "key", "key": "V"}]})", "\"down\" must be true"},
      {R"({"steps": [{"time": 0, "action": "click"}]})", "needs one of \"position\" or \"label\""},
      {R"({"steps": [{"time": 0, "action": "click", "label": "a", "position": [1, 1]}]})",
       "needs one of \"position\" or \"label\""},
      {R"({"steps": [{"time": 0, "action": "click", "label": 5}]})", "\"label\" must be text"},
  };
  // A missing error is recorded without stopping, so the remaining cases still run. An exception
  // of another type is not caught here and fails the test.
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const Engine::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(InputScriptTest, ARunPlaysTheGivenFilesOrTheGamesOwnInNameOrder) {
  auto game = tw.dataFolder();
  std::filesystem::create_directories(game / "Input");
  // Each stream is a temporary that closes at the end of its statement, so the file is complete
  // before ForRun reads it. b.json is written before a.json so that creation order cannot pass for
  // name order.
  std::ofstream(game / "Input" / "b.json") << R"({"steps": [{"time": 1, "action": "up", "finger": 2}]})";
  std::ofstream(game / "Input" / "a.json") << R"({"steps": [{"time": 1, "action": "up", "finger": 1}]})";
  std::ofstream(game / "Input" / "notes.txt") << "not a script";
  std::ofstream(game / "extra.json") << R"({"steps": [{"time": 0, "action": "up", "finger": 9}]})";
  std::ofstream(game / "bad.json") << R"({"steps": [)";

  // Each script uses its own finger number, so the list of fingers tells which files were played
  // and in which order.
  auto fingers = [](const InputScript& s) {
    std::vector<int> out;
    for (const auto& e : s.events()) out.push_back(e.finger);
    return out;
  };
  // Both events are at time 1, so the order 1, 2 comes from the file names alone; notes.txt would
  // fail to parse if it were taken.
  EXPECT_EQ(fingers(InputScript::ForRun(game, {}, false)), (std::vector<int>{1, 2}));
  EXPECT_EQ(fingers(InputScript::ForRun(game, {}, true)), std::vector<int>{});
  // Given files replace the folder's, so finger 1 is absent, and the merge goes by time:
  // extra.json's event at 0 precedes b.json's at 1.
  EXPECT_EQ(fingers(InputScript::ForRun(game, {game / "Input" / "b.json", game / "extra.json"}, false)),
            (std::vector<int>{9, 2}));
  // Broken JSON must surface as the engine's FormatError, not as the JSON library's own exception,
  // and a file that is not there as an IOError.
  EXPECT_THROW(InputScript::ForRun(game, {game / "bad.json"}, false), Engine::FormatError);
  EXPECT_THROW(InputScript::ForRun(game, {game / "missing.json"}, false), Engine::IOError);
}

// The arrows go down in frame 1 and up at 0.03 s, reached by frame 2 (0.03125 s). V's down and up
// at 0.1 s are both fed in frame 7 (about 0.109 s), but the up shows in frame 8, so the key counts
// as down for one frame.
TEST_F(InputScriptTest, KeysGoDownAndUpInTheirFramesAndTogetherInOneFrame) {
  InputScript s = Parse(R"({"steps": [
      {"time": 0, "action": "press", "keys": ["LeftArrow", "RightArrow"], "duration": 0.03},
      {"time": 0.1, "action": "key", "key": "V", "down": true},
      {"time": 0.1, "action": "key", "key": "V", "down": false}]})");
  std::vector<std::string> seen;
  int frame = 0;
  for (double t = 0; t < 0.2;) {
    t += 1.0 / 64;
    s.FeedUntil(t);
    tw.Step(1, 1.0 / 64);
    ++frame;
    using Engine::KeyCode;
    // Within a frame the entries follow this list, not the order in which the events were fed.
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::V}) {
      if (Input::GetKeyDown(k))
        seen.push_back(std::string(Engine::KeyCodeName(k)) + " down " + std::to_string(frame));
      if (Input::GetKeyUp(k))
        seen.push_back(std::string(Engine::KeyCodeName(k)) + " up " + std::to_string(frame));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"LeftArrow down 1", "RightArrow down 1", "LeftArrow up 2",
                                            "RightArrow up 2", "V down 7", "V up 8"}));
}

// The label click needs no position: "Save" is found by its text in another corner of the screen.
// Its time of 0.05 s lies between frame 3 (about 0.047 s) and frame 4 (0.0625 s), hence "Save 4".
TEST_F(InputScriptTest, ClicksReachImmediateModeButtonsByPointOrLabel) {
  InputScript s = Parse(R"({"steps": [
      {"time": 0, "action": "click", "position": [60, 80]},
      {"time": 0.05, "action": "click", "label": "Save"},
      {"time": 0.1, "action": "click", "position": {"object": "Nobody"}}]})");
  // The screen is 100 pixels high: the point (60, 80) is row 20 from the top.
  const Engine::Rect top(50, 10, 20, 20);
  std::vector<std::string> seen;
  int frame = 0;
  for (double t = 0; t < 0.2;) {
    t += 1.0 / 64;
    s.FeedUntil(t);
    tw.Step(1, 1.0 / 64);
    ++frame;
    // The buttons are drawn after the step, within the frame the click was fed for, and both are
    // asked in each frame, so a click that reached the wrong one or lasted two frames would add an
    // entry.
    if (Engine::Gui::Button(top, "Load")) seen.push_back("Load " + std::to_string(frame));
    if (Engine::Gui::Button({0, 90, 5, 5}, "Save")) seen.push_back("Save " + std::to_string(frame));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Load 1", "Save 4"}));
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "no screen point for the object \"Nobody\""));
}

TEST_F(InputScriptTest, TheGuidesExamplesLoad) {
  // CTest sets the source folder; run by hand from the source folder it is the current one.
  const char* source = std::getenv("ROADNEST_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(source ? source : ".") / "docs" / "input-script.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  int scripts = 0;
  // Searching on from at + 1 is enough to leave the current fence behind; the closing fence does
  // not match because it lacks the word json.
  for (size_t at = doc.find("```json"); at != std::string::npos; at = doc.find("```json", at + 1)) {
    size_t start = doc.find('\n', at) + 1;
    size_t end = doc.find("```", start);
    auto block = nlohmann::json::parse(doc.substr(start, end - start));
    if (!block.contains("steps")) continue;  // a lone position
    EXPECT_NO_THROW(InputScript::Parse(block, "docs/input-script.md"));
    ++scripts;
  }
  // The count keeps the test from passing when no block is found, and has to change when the guide
  // gains or loses a full script.
  EXPECT_EQ(scripts, 3);
}

}  // namespace
}  // namespace Runner
