/*
 * Drives buttons through the whole input path: a test sets a finger, steps a frame, and the event
 * system calls the button's pointer handlers. Listeners and LoggingButton write to one shared
 * event list, so the tests compare both what was raised and in what order. {100, 50} is a point on
 * the button and {10, 10} a point off it.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_test_support.h"

namespace Engine {
namespace {

std::vector<std::string>* gEvents = nullptr;

void Record(const std::string& text) {
  if (gEvents) gEvents->push_back(text);
}

// A derived button that calls the base first, as a long-press button does.
class LoggingButton final : public Button {
 public:
  void Start() override {
    Button::Start();
    Record("start");
  }
  void OnPointerDown(PointerEventData& d) override {
    Button::OnPointerDown(d);
    // Read after the base call, so it shows the new state: 1 for down here, 0 for up below.
    Record(std::string("down pressed=") + (IsPressed() ? "1" : "0"));
  }
  void OnPointerUp(PointerEventData& d) override {
    Button::OnPointerUp(d);
    Record(std::string("up pressed=") + (IsPressed() ? "1" : "0"));
  }
  void OnPointerExit(PointerEventData& d) override {
    Button::OnPointerExit(d);
    Record("exit");
  }
  void OnPointerClick(PointerEventData& d) override {
    Button::OnPointerClick(d);
    Record("click");
  }
};

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    gEvents = &events;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = ui.MakeCanvas("Canvas");
    image = ui.MakeElement("button", canvas, {0, 0}, {40, 40});
    button = image->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] { Record("onClick"); });
  }
  // Members are destroyed in reverse order, so events is gone before ui; clearing the pointer
  // first keeps a late Record from writing to a dead list.
  ~ButtonTest() override { gEvents = nullptr; }

  void Down(Vector2 at) {
    // The finger only changes the input; the handlers run in the step, so the button's state is
    // current when Down returns.
    Input::FingerDown(0, at);
    ui.tw.Step();
  }
  void Up() {
    Input::FingerUp(0);
    ui.tw.Step();
  }

  UiWorld ui;
  std::vector<std::string> events;
  Canvas* canvas = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonTest, AClickRaisesOnClickAndThePressLastsFromDownToUp) {
  EXPECT_FALSE(button->IsPressed());
  Down({100, 50});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->targetGraphic.Get(), image) << "the first frame takes the object's graphic";
  ui.tw.Step();
  EXPECT_TRUE(button->IsPressed()) << "held";
  Up();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(events, std::vector<std::string>{"onClick"});
}

TEST_F(ButtonTest, ReleasedOutsideIsNoClickButEndsThePress) {
  Down({100, 50});
  // Leaving clears only the inside flag; the press waits for the up, which then comes off the
  // button and so makes no click.
  Input::FingerMove(0, {10, 10});
  ui.tw.Step();
  EXPECT_TRUE(button->IsPressed()) << "still down on it after leaving";
  EXPECT_FALSE(button->isPointerInside());
  Up();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, NotInteractableOrInactiveIsNeverPressedAndRaisesNothing) {
  struct Case {
    const char* name;
    void (*change)(Button*);
  };
  const Case cases[] = {
      {"not interactable", [](Button* b) { b->interactable = false; }},
      {"disabled", [](Button* b) { b->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    button->interactable = true;
    button->SetEnabled(true);
    Down({100, 50});
    ASSERT_TRUE(button->IsPressed());
    c.change(button);
    // The first case leaves the down flag set and IsPressed hides it; the second clears the flag
    // through OnDisable.
    EXPECT_FALSE(button->IsPressed());
    Up();
    EXPECT_TRUE(events.empty());
  }
  button->SetEnabled(true);
  button->interactable = true;
  EXPECT_FALSE(button->IsPressed()) << "disabling dropped the press";
  image->gameObject()->SetActive(false);
  Down({100, 50});
  Up();
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, ADerivedButtonRunsTheBaseStepsFirst) {
  // The object must hold one button, or the first would record onClick as well. The button pointer
  // must not be used after this.
  DestroyImmediate(button);
  auto* derived = image->gameObject()->AddComponent<LoggingButton>();
  derived->onClick.AddListener([] { Record("onClick"); });
  ui.tw.Step();
  Down({100, 50});
  Input::FingerMove(0, {10, 10});
  ui.tw.Step();
  Input::FingerMove(0, {100, 50});
  ui.tw.Step();
  Up();
  // Coming back leaves no entry, since LoggingButton does not override the enter handler. The base
  // raises onClick before click is recorded, and lifting the finger adds the last exit.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "down pressed=1", "exit", "up pressed=0", "onClick",
                                              "click", "exit"}));
}

TEST_F(ButtonTest, AListenerThatDestroysTheButtonStopsNothingElse) {
  button->onClick.AddListener([this] { Destroy(button->gameObject()); });
  button->onClick.AddListener([] { Record("second"); });
  Down({100, 50});
  Up();
  EXPECT_EQ(events, (std::vector<std::string>{"onClick", "second"}));
  ui.tw.Step();
  Down({100, 50});
  Up();
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, AnInstantiatedCopyKeepsItsSettingsAndListeners) {
  // Not the default, so the copy shows that settings carry over. It also keeps the original
  // silent: the one onClick below can only be the copy's.
  button->interactable = false;
  GameObject* copy = Instantiate(image->gameObject(), canvas->transform());
  auto* copied = copy->GetComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->interactable);
  EXPECT_EQ(copied->onClick.listenerCount(), 1);
  copied->interactable = true;
  Down({100, 50});
  Up();
  EXPECT_EQ(events, std::vector<std::string>{"onClick"}) << "the copy is on top";
}

}  // namespace
}  // namespace Engine
