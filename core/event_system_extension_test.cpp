/*
 * Checks the pointer queries and the event forwarding against a real canvas, event system and ray
 * cast in a test world. The fixture builds the scene and offers one helper that places square
 * elements and one that moves the pointer. Tests place elements on different layers, then compare
 * what is reported or which elements log a click.
 */
#include "core/event_system_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;

// Records the clicks it gets.
class ClickLog final : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  // Not owned; it must be set before a click arrives, as the handler writes through it unchecked.
  std::vector<std::string>* out = nullptr;
  void OnPointerClick(Engine::PointerEventData&) override { out->push_back(name()); }
};

class EventSystemExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name's position is its layer number, so "UI" is layer 5 and "WorldUI" is layer 8; the
    // empty strings keep the later names in place.
    Engine::LayerMask::SetLayerNames(
        {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "WorldUI"});
    GameObject* es = GameObject::Create("EventSystem");
    eventSystem = es->AddComponent<Engine::EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvasRect = Engine::RectTransform::Of(canvas);
    world.Step();  // the canvas takes the screen
  }
  // A 100 x 100 element centred at the screen point (mode-0 canvas: pixels).
  GameObject* Element(const std::string& name, const std::string& layer, Vector2 centre) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvasRect->transform(), false);
    go->SetLayer(Engine::LayerMask::NameToLayer(layer));
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({100, 100});
    go->AddComponent<Engine::Image>();
    // Set after parenting and sizing: the position is in world space, which on this canvas means
    // screen pixels.
    go->transform()->SetPosition({centre.x, centre.y, 0});
    return go;
  }
  void PointerAt(Vector2 p) {
    Engine::Input::SetMousePosition(p);
    // Runs a frame after the move, so that queries follow a completed step.
    world.Step();
  }

  Engine::TestWorld world;
  Engine::EventSystem* eventSystem = nullptr;
  Engine::RectTransform* canvasRect = nullptr;
};

TEST_F(EventSystemExtensionTest, OverInterfaceOnlyOnTheUiLayers) {
  GameObject* plain = Element("Plain", "Default", {100, 100});
  Element("Screen", "UI", {300, 100});
  Element("World", "WorldUI", {500, 100});
  struct Case {
    Vector2 at;
    bool over;
  };
  // Elements are 100 wide, so the one at x = 300 spans 250 to 350 and touches neither neighbour;
  // each point hits one element at most, and the last hits none.
  const Case cases[] = {{{100, 100}, false}, {{300, 100}, true}, {{500, 100}, true}, {{700, 700}, false}};
  for (const Case& c : cases) {
    PointerAt(c.at);
    EXPECT_EQ(EventSystemExtension::IsPointerOverUIObject(eventSystem), c.over) << c.at.x;
  }
  // The form that takes an object ignores layers, so the element on "Default" is found here
  // although the layer form just reported false for it.
  PointerAt({100, 100});
  EXPECT_TRUE(EventSystemExtension::IsPointerOverUIObject(eventSystem, plain));
  PointerAt({300, 100});
  EXPECT_FALSE(EventSystemExtension::IsPointerOverUIObject(eventSystem, plain));
}

TEST_F(EventSystemExtensionTest, NoEventSystemMeansNothingUnderThePointer) {
  Element("Screen", "UI", {300, 100});
  PointerAt({300, 100});
  EXPECT_FALSE(EventSystemExtension::IsPointerOverUIObject(nullptr));
  // Returns at the null object, before the event system is considered.
  EXPECT_FALSE(EventSystemExtension::IsPointerOverUIObject(nullptr, nullptr));
}

TEST_F(EventSystemExtensionTest, PassEventReachesWorldUiElementsInHitOrder) {
  std::vector<std::string> clicks;
  for (const char* name : {"Back", "Front"}) {
    GameObject* go = Element(name, "WorldUI", {300, 300});
    go->AddComponent<ClickLog>()->out = &clicks;
  }
  // Created last, these two lie above the "WorldUI" pair, which shows that elements of other
  // layers neither get the event nor block it.
  Element("Screen", "UI", {300, 300})->AddComponent<ClickLog>()->out = &clicks;
  Element("Plain", "Default", {300, 300})->AddComponent<ClickLog>()->out = &clicks;
  Engine::PointerEventData data(eventSystem);
  data.position = {300, 300};
  // The ray cast goes through EventSystem::current(), not through the event system stored in the
  // data.
  EventSystemExtension::PassEvent<Engine::IPointerClickHandler>(data, &Engine::ExecuteEvents::PointerClick);
  // Later in the hierarchy lies on top and comes first; only "WorldUI" elements get it.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

}  // namespace
