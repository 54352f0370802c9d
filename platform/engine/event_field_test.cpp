/*
 * Loads a template from disk whose child object carries bound listeners, and checks that each copy
 * calls the panel in its own tree. The panel's method records the name of its root object, so the
 * recorded text tells which copy was reached. The fixture registers both component types before a
 * template is loaded, and the test reads the loader's complaints from the world's log.
 */
#include "platform/engine/event_field.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

std::vector<std::string>* gCalls = nullptr;

class Clicker : public Component {
 public:
  Event<> onClick;
};

class Panel : public Component {
 public:
  void Hide() { gCalls->push_back(gameObject()->transform()->root()->name() + ":Hide"); }
};

class EventFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = &calls;
    world.registry().Register<Clicker>("Test.Clicker").Field("onClick", &Clicker::onClick);
    world.registry().Register<Panel>("Test.Panel").Method("Hide", &Panel::Hide);
  }
  // gCalls points into this fixture, which is destroyed after each test.
  void TearDown() override { gCalls = nullptr; }
  TestWorld world;
  std::vector<std::string> calls;
};

// Of the four listeners only the first can run. The second binds but names a method that
// Test.Panel does not register, the third has a path that leads to no object, and the fourth lacks
// its method.
const char* kTemplate = R"({"name": "Settings", "children": [
  {"name": "Close", "components": [{"type": "Test.Clicker", "fields": {"onClick": [
    {"ref": "Settings", "component": "Test.Panel", "method": "Hide"},
    {"ref": "Settings", "component": "Test.Panel", "method": "Missing"},
    {"ref": "Nowhere", "component": "Test.Panel", "method": "Hide"},
    {"ref": "Settings", "component": "Test.Panel"}]}}]}],
  "components": [{"type": "Test.Panel"}]})";

TEST_F(EventFieldTest, TemplateListenersCallTheMethodsOfTheirOwnCopy) {
  std::filesystem::create_directories(world.dataFolder() / "Resources/UI");
  std::ofstream(world.dataFolder() / "Resources/UI/Settings.prefab") << kTemplate;
  Resources::SetRoot(world.dataFolder());
  auto asset = Resources::Load<ObjectTemplate>("UI/Settings");
  ASSERT_NE(asset, nullptr);
  GameObject* first = Instantiate(*asset);
  GameObject* second = Instantiate(*asset);
  second->SetName("Second");
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Nowhere"));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "\"method\": name"));

  auto* clicker = first->transform()->Find("Close")->gameObject()->GetComponent<Clicker>();
  // Two of the four survive: SetRefsFrom drops the item without a method and the one whose target
  // is null, while an unknown method name is found out only by Invoke.
  ASSERT_EQ(clicker->onClick.boundCalls().size(), 2u);
  clicker->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"Settings(Clone):Hide"}));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "has no method \"Missing\""));

  // A copy of a live object points its listeners at its own panel.
  GameObject* third = Instantiate(second);
  // The new name goes in before the call, so a listener still bound to the source object would
  // record "Second:Hide" instead.
  third->SetName("Third");
  calls.clear();
  third->transform()->Find("Close")->gameObject()->GetComponent<Clicker>()->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"Third:Hide"}));

  // A destroyed target does nothing.
  DestroyImmediate(second->GetComponent<Panel>());
  calls.clear();
  second->transform()->Find("Close")->gameObject()->GetComponent<Clicker>()->onClick.Invoke();
  EXPECT_TRUE(calls.empty());
  Resources::Reset();
}

}  // namespace
}  // namespace Engine
