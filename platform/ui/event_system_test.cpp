/*
 * Drives the event system with simulated touches and mouse input, and compares what its handlers
 * record with an expected sequence. Input calls set the state and a world step then processes it,
 * so events appear only after the step. Recording components and trigger listeners write to one
 * list through the global gEvents, which the fixture points at its own vector. The screen is 200
 * by 100 pixels and element positions count from its centre, so an element at {0, 0} is hit at
 * (100, 50).
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/input/input.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_test_support.h"

namespace Engine {
namespace {

// Global because the engine creates the recording components and they have no link to the fixture;
// null outside a test.
std::vector<std::string>* gEvents = nullptr;

void Record(const std::string& text) {
  if (gEvents) gEvents->push_back(text);
}

// Takes every kind and records "<object>.<kind>".
class Recorder final : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerClickHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Record(name() + ".begin"); }
  // Only the whole part of the horizontal movement is recorded, so a straight vertical drag reads
  // "drag 0".
  void OnDrag(PointerEventData& d) override { Record(name() + ".drag " + std::to_string(int(d.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Record(name() + ".end"); }
  void OnPointerClick(PointerEventData&) override { Record(name() + ".click"); }
};

// Takes clicks but no drags, so drag events go past it to an ancestor.
class ClickOnly final : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { Record(name() + ".click"); }
};

class Thrower final : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw ArgumentError("click failed"); }
};

// A location test that runs code (the guide's mask creates objects in its test).
class Probe final : public Graphic {
 public:
  // Runs inside the ray cast's walk, where the list of graphics is being used.
  std::function<void()> onTest;
  bool accept = true;
  bool IsRaycastLocationValid(const Vector2&, const Camera*) override {
    if (onTest) onTest();
    return accept;
  }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // The members, ui among them, are built before this body runs, so the world exists when the
  // objects are created in it.
  EventSystemTest() {
    gEvents = &events;
    system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = ui.MakeCanvas("Canvas");
  }
  // Cleared before the members are destroyed, so a handler that runs while the world is torn down
  // does not write to a dead vector.
  ~EventSystemTest() override { gEvents = nullptr; }

  // The hits also stay in results, so a test can check their index and sorting order after the
  // names.
  std::vector<std::string> Hits(Vector2 point) {
    PointerEventData data(system);
    data.position = point;
    system->RaycastAll(data, results);
    std::vector<std::string> names;
    for (auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }
  // Press and release get a step each, so they reach the event system in separate frames.
  void Tap(int finger, Vector2 at) {
    Input::FingerDown(finger, at);
    ui.tw.Step();
    Input::FingerUp(finger);
    ui.tw.Step();
  }

  UiWorld ui;
  std::vector<std::string> events;
  std::vector<RaycastResult> results;
  EventSystem* system = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, RaycastAllIsTopmostFirst) {
  Image* back = ui.MakeElement("back", canvas, {0, 0}, {100, 100});
  ui.MakeElement("front", back, {0, 0}, {20, 20});
  ui.MakeElement("later", canvas, {0, 0}, {10, 10});
  Image* off = ui.MakeElement("off", canvas, {0, 0}, {50, 50});
  off->raycastTarget = false;
  // Its centre is at x 180, so it spans 175 to 185 and the point at x 100 misses it.
  Image* elsewhere = ui.MakeElement("elsewhere", canvas, {80, 0}, {10, 10});
  (void)elsewhere;
  // "front" is a child of "back" and so lies above it; "later" is a later sibling of "back" and so
  // lies above both. "off" covers the point but is no raycast target.
  EXPECT_EQ(Hits({100, 50}), (std::vector<std::string>{"later", "front", "back"}));

  Canvas* top = ui.MakeCanvas("Top");
  top->sortingOrder = 5;
  Canvas* bottom = ui.MakeCanvas("Bottom");
  bottom->sortingOrder = -1;
  ui.MakeElement("onTop", top, {0, 0}, {10, 10});
  ui.MakeElement("below", bottom, {0, 0}, {10, 10});
  EXPECT_EQ(Hits({100, 50}), (std::vector<std::string>{"onTop", "later", "front", "back", "below"}));
  EXPECT_EQ(results[0].index, 0);
  EXPECT_EQ(results[4].sortingOrder, -1);

  // Disabling the canvas component removes its graphics from the hits, while the other two
  // canvases still answer.
  canvas->SetEnabled(false);
  EXPECT_EQ(Hits({100, 50}), (std::vector<std::string>{"onTop", "below"}));
}

TEST_F(EventSystemTest, LocationTestsThatCreateOrDestroyObjectsDoNotDisturbTheWalk) {
  Probe* probe = ui.MakeElement<Probe>("probe", canvas, {0, 0}, {10, 10});
  Image* victim = ui.MakeElement("victim", canvas, {0, 0}, {10, 10});
  // Sets the pointer position that the nested IsPointerOverGameObject call reads; it needs a step
  // to take effect.
  Input::SetMousePosition({100, 50});
  ui.tw.Step();
  int created = 0;
  probe->onTest = [&] {
    // The nested ask below runs this test again; with created already at 50 it returns here
    // instead of recursing without end.
    if (created > 0) return;
    // Many new graphics would move the list under the walk; and one element goes away.
    for (int i = 0; i < 50; ++i) ui.MakeElement("made" + std::to_string(created++), canvas, {0, 0}, {10, 10});
    if (victim) DestroyImmediate(victim->gameObject());
    victim = nullptr;
    EXPECT_TRUE(system->IsPointerOverGameObject()) << "a nested ask answers too";
  };
  // The 50 new elements are not in the copy being walked, and the victim, also under the point, is
  // dead when its turn comes.
  EXPECT_EQ(Hits({100, 50}), std::vector<std::string>{"probe"});
  probe->onTest = nullptr;
  // The next cast takes a new copy: 50 made elements and the probe. When the probe then refuses
  // the point, 50 remain.
  EXPECT_EQ(Hits({100, 50}).size(), 51u);
  probe->accept = false;
  EXPECT_EQ(Hits({100, 50}).size(), 50u);
}

TEST_F(EventSystemTest, PointerOverAnElementAndWithoutAnEventSystem) {
  ui.MakeElement("box", canvas, {0, 0}, {10, 10});
  Input::SetMousePosition({100, 50});
  ui.tw.Step();
  EXPECT_EQ(EventSystem::current(), system);
  EXPECT_TRUE(system->IsPointerOverGameObject());
  Input::FingerDown(0, {10, 10});  // touch 0 is the pointer while it lasts
  ui.tw.Step();
  // The box spans x 95 to 105, so the touch at (10, 10) is off it although the mouse still rests
  // on it.
  EXPECT_FALSE(system->IsPointerOverGameObject());
  system->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, ReleaseOnThePressedElementClicks) {
  auto* button = ui.MakeElement<Recorder>("button", canvas, {0, 0}, {40, 40});
  // Recorder draws nothing, so the Image supplies the graphic that a ray cast can hit.
  button->gameObject()->AddComponent<Image>();
  Tap(0, {100, 50});
  EXPECT_EQ(events, std::vector<std::string>{"button.click"});

  events.clear();  // pressed on the button, released beside it: no click
  Input::FingerDown(0, {100, 50});
  ui.tw.Step();
  // The move and the lift fall in one step. The button spans y 30 to 70, so y 10 is off it, and a
  // release frame starts no drag, which leaves the list empty.
  Input::FingerMove(0, {100, 10});
  Input::FingerUp(0);
  ui.tw.Step();
  EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(EventSystemTest, DragStartsAtTheThresholdAndIsNoClick) {
  auto* pad = ui.MakeElement<Recorder>("pad", canvas, {0, 0}, {200, 100});
  pad->gameObject()->AddComponent<Image>();
  Input::FingerDown(0, {50, 50});
  ui.tw.Step();
  Input::FingerMove(0, {59, 50});  // 9 px: not yet
  ui.tw.Step();
  EXPECT_TRUE(events.empty());
  Input::FingerMove(0, {60, 50});  // 10 px from the press
  ui.tw.Step();
  ui.tw.Step();  // held still: no drag event
  Input::FingerMove(0, {65, 50});
  ui.tw.Step();
  Input::FingerUp(0);
  ui.tw.Step();
  // At x 60 begin and the first drag come in the same frame, with 60 - 59 = 1; the held frame adds
  // nothing; then 65 - 60 = 5. The finger lifts over the pad, yet no click follows because a drag
  // had begun.
  EXPECT_EQ(events, (std::vector<std::string>{"pad.begin", "pad.drag 1", "pad.drag 5", "pad.end"}));

  events.clear();
  // With a threshold of 0 begin-drag is already sent on the press frame, and the one pixel of
  // movement then gives the single drag event.
  system->pixelDragThreshold = 0;  // any movement drags
  Input::FingerDown(0, {50, 50});
  ui.tw.Step();
  Input::FingerMove(0, {51, 50});
  ui.tw.Step();
  Input::FingerUp(0);
  ui.tw.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"pad.begin", "pad.drag 1", "pad.end"}));
}

TEST_F(EventSystemTest, TwoFingersAreTwoPointers) {
  auto* left = ui.MakeElement<Recorder>("left", canvas, {-50, 0}, {40, 40});
  left->gameObject()->AddComponent<Image>();
  auto* right = ui.MakeElement<Recorder>("right", canvas, {50, 0}, {40, 40});
  right->gameObject()->AddComponent<Image>();
  Input::FingerDown(0, {50, 50});
  Input::FingerDown(1, {150, 50});
  ui.tw.Step();
  // 20 pixels straight up is past the threshold of 10 and has no horizontal part, hence "drag 0"
  // below.
  Input::FingerMove(0, {50, 70});  // finger 0 drags the left one
  ui.tw.Step();
  Input::FingerUp(1);  // finger 1 taps the right one
  ui.tw.Step();
  Input::FingerUp(0);
  ui.tw.Step();
  // Finger 1's click comes between finger 0's drag and end, which shows that each finger keeps its
  // own press and drag state.
  EXPECT_EQ(events, (std::vector<std::string>{"left.begin", "left.drag 0", "right.click", "left.end"}));
  EXPECT_EQ(system->GetPointerData(0), nullptr);
}

TEST_F(EventSystemTest, MouseCountsWhenThereAreNoTouches) {
  auto* button = ui.MakeElement<Recorder>("button", canvas, {0, 0}, {40, 40});
  button->gameObject()->AddComponent<Image>();
  Input::SetMousePosition({100, 50});
  Input::SetMouseButton(0, true);
  ui.tw.Step();
  // The mouse's record stays after the step while no touch exists, so its press can be inspected
  // under id -1.
  ASSERT_NE(system->GetPointerData(-1), nullptr);
  EXPECT_EQ(system->GetPointerData(-1)->pointerPress.Get(), button->gameObject());
  Input::SetMouseButton(0, false);
  ui.tw.Step();
  EXPECT_EQ(events, std::vector<std::string>{"button.click"});
}

TEST_F(EventSystemTest, HandlersRunOnTheNearestAncestorOfTheirKind) {
  // The panel clicks; the list drags; the element itself only draws.
  auto* list = ui.MakeElement<Recorder>("list", canvas, {0, 0}, {200, 100});
  GameObject* panel = GameObject::Create("panel");
  panel->transform()->SetParent(list->transform(), false);
  panel->AddComponent<RectTransform>();
  panel->AddComponent<ClickOnly>();
  // The panel has a rectangle but no graphic, so the item is what the ray hits and the search for
  // handlers climbs from there.
  ui.MakeElement("item", panel->GetComponent<RectTransform>(), {0, 0}, {20, 20});
  Tap(0, {100, 50});
  // The list takes clicks too, but the panel is nearer and the search stops at the first object
  // that takes the kind.
  EXPECT_EQ(events, std::vector<std::string>{"panel.click"});
  events.clear();
  Input::FingerDown(0, {100, 50});
  ui.tw.Step();
  // At y 80 the finger has left the item, which spans y 40 to 60. The drag still reaches the list
  // because its handler is looked up from the pressed element.
  Input::FingerMove(0, {100, 80});
  ui.tw.Step();
  Input::FingerUp(0);
  ui.tw.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"list.begin", "list.drag 0", "list.end"}));
}

TEST_F(EventSystemTest, TriggerListenersRunByTypeAndAThrowingHandlerIsLogged) {
  Image* button = ui.MakeElement("button", canvas, {0, 0}, {40, 40});
  auto* trigger = button->gameObject()->AddComponent<EventTrigger>();
  auto click = std::make_shared<EventTrigger::Entry>();
  click->eventID = EventTriggerType::PointerClick;
  click->callback.AddListener(
      [](PointerEventData& d) { Record("click at " + std::to_string(int(d.position.x))); });
  auto drag = std::make_shared<EventTrigger::Entry>();
  drag->eventID = EventTriggerType::Drag;
  drag->callback.AddListener([](PointerEventData&) { Record("drag"); });
  trigger->triggers = {drag, click};
  // A listener that removes the entries it belongs to still finishes this event.
  click->callback.AddListener([trigger](PointerEventData&) {
    trigger->triggers.clear();
    Record("cleared");
  });
  // Sits on the same object as the trigger, so one click runs both: the trigger's listeners
  // record, and the exception is caught and logged.
  button->gameObject()->AddComponent<Thrower>();
  Tap(0, {100, 50});
  EXPECT_EQ(events, (std::vector<std::string>{"click at 100", "cleared"}));
  EXPECT_TRUE(ui.tw.log().Contains(LogType::Exception, "click failed"));
  events.clear();
  Tap(0, {100, 50});
  // The first click emptied the trigger's entries, so the second tap finds no listener to record
  // it; the thrower adds nothing to the list.
  EXPECT_TRUE(events.empty());
}

TEST_F(EventSystemTest, EnterExitDownAndUpReachTriggersInOrder) {
  // A panel with a trigger holds a smaller button with a trigger of its own.
  Image* panel = ui.MakeElement("panel", canvas, {0, 0}, {100, 100});
  Image* button = ui.MakeElement("button", panel, {0, 0}, {20, 20});
  auto listen = [](Image* image) {
    auto* trigger = image->gameObject()->AddComponent<EventTrigger>();
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"},
    };
    for (const auto& [type, label] : kinds) {
      auto entry = std::make_shared<EventTrigger::Entry>();
      entry->eventID = type;
      std::string text = image->gameObject()->name() + "." + label;
      // Records the object that holds the press and the one under the pointer, with "-" for none,
      // so the expected text also checks the state each handler sees.
      entry->callback.AddListener([text](PointerEventData& d) {
        std::string press = d.pointerPress.Get() ? d.pointerPress->name() : "-";
        std::string over =
            d.pointerCurrentRaycast.gameObject.Get() ? d.pointerCurrentRaycast.gameObject->name() : "-";
        Record(text + " " + press + "/" + over);
      });
      trigger->triggers.push_back(entry);
    }
  };
  listen(panel);
  listen(button);

  Input::FingerDown(0, {100, 50});
  ui.tw.Step();
  // Enter comes before the press is stored, hence "-" as its press, and goes from the button up to
  // the panel. Down stops at the button, the nearest taker.
  EXPECT_EQ(events, (std::vector<std::string>{"button.enter -/button", "panel.enter -/button",
                                              "button.down button/button"}));
  events.clear();
  Input::FingerMove(0, {130, 50});  // off the button, still on the panel
  ui.tw.Step();
  // The button ends at x 110, so x 130 is on the panel alone. The panel was already entered as the
  // button's ancestor and gets no second enter.
  EXPECT_EQ(events, std::vector<std::string>{"button.exit button/panel"});
  events.clear();
  Input::FingerUp(0);
  ui.tw.Step();
  // Up goes to the pressed button; the release is over the panel, so no click; then the
  // lifted finger leaves the panel.
  EXPECT_EQ(events, (std::vector<std::string>{"button.up button/panel", "panel.exit -/panel"}));

  events.clear();
  // Here press and release both land on the panel, so up is followed by a click. The exit shows
  // "-" because the release clears the press before the lifted finger leaves.
  Tap(1, {130, 50});
  EXPECT_EQ(events,
            (std::vector<std::string>{"panel.enter -/panel", "panel.down panel/panel", "panel.up panel/panel",
                                      "panel.click panel/panel", "panel.exit -/panel"}));
}

TEST_F(EventSystemTest, TheMouseStaysOverWhatItHoversAndADestroyedObjectGetsNoExit) {
  Image* box = ui.MakeElement("box", canvas, {0, 0}, {20, 20});
  auto* trigger = box->gameObject()->AddComponent<EventTrigger>();
  for (auto type : {EventTriggerType::PointerEnter, EventTriggerType::PointerExit}) {
    auto entry = std::make_shared<EventTrigger::Entry>();
    entry->eventID = type;
    entry->callback.AddListener(
        [type](PointerEventData&) { Record(type == EventTriggerType::PointerEnter ? "enter" : "exit"); });
    trigger->triggers.push_back(entry);
  }
  Input::SetMousePosition({100, 50});
  Input::SetMouseButton(0, true);
  ui.tw.Step();
  Input::SetMouseButton(0, false);
  ui.tw.Step();
  // An extra idle step after the release shows that a resting mouse sends neither an exit nor a
  // second enter.
  ui.tw.Step();
  EXPECT_EQ(events, std::vector<std::string>{"enter"});
  // The hovered list holds a Ref that no longer gives an object, so the next step skips it and the
  // events stay at one enter.
  DestroyImmediate(box->gameObject());
  ui.tw.Step();
  EXPECT_EQ(events, std::vector<std::string>{"enter"});
}

}  // namespace
}  // namespace Engine
