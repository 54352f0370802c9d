/*
 * Exercises lookup, binding and unbinding on a real trigger component, and fires events through
 * the component to see which listeners still run. Listeners append a word to a shared list, so its
 * content shows both who was called and in what order.
 */
#include "core/event_trigger_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"

namespace {

using Type = Engine::EventTriggerType;

class EventTriggerExtensionTest : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in order of declaration, and the trigger's
  // initialiser already creates an object in this world.
  Engine::TestWorld world;
  Engine::EventTrigger* trigger = Engine::GameObject::Create("Button")->AddComponent<Engine::EventTrigger>();
  Engine::PointerEventData data;
  std::vector<std::string> calls;
};

TEST_F(EventTriggerExtensionTest, BindingTwiceAddsBothListenersToOneEntry) {
  EXPECT_EQ(EventTriggerExtension::FindEntry(trigger, Type::PointerClick), nullptr);
  EventTriggerExtension::BindEvent(trigger, Type::PointerClick,
                                   [&](Engine::PointerEventData&) { calls.push_back("a"); });
  EventTriggerExtension::BindEvent(trigger, Type::PointerClick,
                                   [&](Engine::PointerEventData&) { calls.push_back("b"); });
  EventTriggerExtension::BindEvent(trigger, Type::Drag,
                                   [&](Engine::PointerEventData&) { calls.push_back("drag"); });
  // Three listeners but two entries, as both click listeners share one.
  ASSERT_EQ(trigger->triggers.size(), 2u);
  Engine::EventTrigger::Entry* click = EventTriggerExtension::FindEntry(trigger, Type::PointerClick);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->callback.listenerCount(), 2);
  trigger->OnPointerClick(data);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventTriggerExtensionTest, UnbindRemovesByTokenOrKeyAndIgnoresMissingEntries) {
  // Only the address serves as the key; the value is never read.
  int key = 0;
  auto token = EventTriggerExtension::BindEvent(trigger, Type::BeginDrag,
                                                [&](Engine::PointerEventData&) { calls.push_back("token"); });
  EventTriggerExtension::BindEvent(
      trigger, Type::BeginDrag, [&](Engine::PointerEventData&) { calls.push_back("key"); }, &key);
  // The token is valid, but the lookup goes by type first and finds no EndDrag entry. The size
  // check that follows shows that unbinding, unlike binding, adds none.
  EXPECT_FALSE(EventTriggerExtension::UnbindEvent(trigger, Type::EndDrag, token));  // no such entry
  EXPECT_EQ(trigger->triggers.size(), 1u);
  // The other listener was bound with the default null key, so it stays and is the only one to run
  // below.
  EXPECT_TRUE(EventTriggerExtension::UnbindEvent(trigger, Type::BeginDrag, &key));
  trigger->OnBeginDrag(data);
  EXPECT_EQ(calls, std::vector<std::string>{"token"});
  EXPECT_TRUE(EventTriggerExtension::UnbindEvent(trigger, Type::BeginDrag, token));
  // A token works once; the second removal finds nothing.
  EXPECT_FALSE(EventTriggerExtension::UnbindEvent(trigger, Type::BeginDrag, token));
  // The entry stays, empty.
  ASSERT_NE(EventTriggerExtension::FindEntry(trigger, Type::BeginDrag), nullptr);
  EXPECT_EQ(EventTriggerExtension::FindEntry(trigger, Type::BeginDrag)->callback.listenerCount(), 0);
}

}  // namespace
