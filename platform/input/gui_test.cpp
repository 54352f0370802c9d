/*
 * Checks how long a click lasts, which buttons it reaches and where a rectangle ends. Each test
 * feeds clicks, steps the world once to make them current, and then asks the buttons.
 */
#include "platform/input/gui.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationFacts facts = Application::Facts();
    // A fixed height makes the flip from screen y to interface row predictable: row = 1000 - y.
    facts.screenHeight = 1000;
    Application::SetFacts(facts);
  }
  TestWorld tw;
};

TEST_F(GuiTest, ClickIsSeenInTheNextFrameOnlyByTheButtonsItHits) {
  const Rect load(50, 550, 150, 35);
  const Rect save(50, 750, 150, 35);
  // Screen points count from the bottom: y 1000 - 560 = 440 is inside the load button.
  Gui::Click({60, 440});
  EXPECT_FALSE(Gui::Button(load, "load")) << "nothing is seen before the frame";
  tw.Step();
  EXPECT_TRUE(Gui::Button(load, "load"));
  EXPECT_TRUE(Gui::Button(load, "load")) << "every ask in the frame sees it";
  EXPECT_FALSE(Gui::Button(save, "save"));
  EXPECT_EQ(Gui::ButtonsShown(), (std::vector<std::string>{"load", "load", "save"}));
  tw.Step();
  EXPECT_FALSE(Gui::Button(load, "load")) << "a click lasts one frame";
}

TEST_F(GuiTest, EdgesAreHalfOpen) {
  struct Case {
    Vector2 screen;
    bool hit;
  };
  const Rect r(50, 550, 150, 35);  // rows 550 to 585 from the top
  // In rows, 450 becomes 550 and hits the first edge, 415.1 becomes 584.9 and still hits, 415
  // becomes 585 and misses, 450.1 becomes 549.9 and misses. In x, 50 is inside and 50 + 150 = 200
  // is outside.
  for (const Case& c : {Case{{50, 450}, true}, Case{{199.9f, 415.1f}, true}, Case{{200, 440}, false},
                        Case{{49.9f, 440}, false}, Case{{60, 415}, false}, Case{{60, 450.1f}, false}}) {
    Gui::Clear();
    Gui::Click(c.screen);
    tw.Step();
    EXPECT_EQ(Gui::Button(r, "b"), c.hit) << c.screen.x << ", " << c.screen.y;
  }
}

TEST_F(GuiTest, LabelClickHitsEveryButtonOfThatLabelAndClearForgets) {
  Gui::ClickLabel("保存按钮");
  tw.Step();
  EXPECT_TRUE(Gui::Button({0, 0, 1, 1}, "保存按钮"));
  EXPECT_FALSE(Gui::Button({0, 0, 1000, 1000}, "清除按钮")) << "a label click has no point";
  Gui::ClickLabel("保存按钮");
  // Clears while the click is still pending, so the next step has nothing to show.
  Gui::Clear();
  tw.Step();
  EXPECT_FALSE(Gui::Button({0, 0, 1, 1}, "保存按钮"));
}

}  // namespace
}  // namespace Engine
