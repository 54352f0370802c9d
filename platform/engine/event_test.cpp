/*
 * Checks the order and removal of listeners, and what happens when a listener changes the list
 * while it is being walked. Captured vectors record which listeners ran. The second test also
 * needs a TestWorld, whose log receives the text of a thrown exception.
 */
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

TEST(EventTest, ListenersRunInOrderAndLeaveByTokenOrKey) {
  Event<int> event;
  std::vector<std::string> calls;
  int keyA = 0;
  auto first = event.AddListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
  event.AddListener([&](int) { calls.push_back("keyed"); }, &keyA);
  event.AddListener([&](int) { calls.push_back("keyed again"); }, &keyA);
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "keyed", "keyed again"}));
  EXPECT_TRUE(event.RemoveListener(first));
  EXPECT_FALSE(event.RemoveListener(first));
  EXPECT_TRUE(event.RemoveListenerByKey(&keyA));  // the earliest with that key
  EXPECT_FALSE(event.RemoveListenerByKey(nullptr));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, std::vector<std::string>{"keyed again"});
  EXPECT_TRUE(event.HasKey(&keyA));
  event.RemoveAllListeners();
  EXPECT_EQ(event.listenerCount(), 0);
}

TEST(EventTest, InvokeWalksTheListenersPresentWhenItStarts) {
  TestWorld tw;
  Event<> event;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference; it holds the real token
  // by the time Invoke runs.
  Event<>::Token second = 0;
  event.AddListener([&] {
    calls.push_back("first");
    event.AddListener([&] { calls.push_back("added"); });
    event.RemoveListener(second);
    // Thrown after both changes, so they stand: "second" is skipped, "added" waits for another
    // call and "third" still runs.
    throw ArgumentError("listener failed");
  });
  second = event.AddListener([&] { calls.push_back("second"); });
  event.AddListener([&] { calls.push_back("third"); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(tw.log().Contains(LogType::Exception, "listener failed"));
  calls.clear();
  Event<> copy = event;
  copy.RemoveAllListeners();
  // Three remain in the source: first, third and added.
  EXPECT_EQ(event.listenerCount(), 3) << "a copy's changes stay in the copy";
}

}  // namespace
}  // namespace Engine
