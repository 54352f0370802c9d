/*
 * Checks that a full CallHistory drops its oldest calls but still counts them in its total.
 */
#include "platform/engine/call_history.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(CallHistoryTest, KeepsTheLatestCallsInOrderUpToItsLimit) {
  CallHistory<int> history(3);
  for (int i = 1; i <= 2; ++i) history.push_back(i);
  EXPECT_EQ(history.size(), 2u);
  // Calls 1 to 7 have dropped off the front by the end, leaving 8, 9 and 10.
  for (int i = 3; i <= 10; ++i) history.push_back(i);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0], 8);
  EXPECT_EQ(history.back(), 10);
  EXPECT_EQ(history.total(), 10u);
  EXPECT_EQ(std::vector<int>(history.begin(), history.end()), (std::vector<int>{8, 9, 10}));
  history.clear();
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(history.total(), 0u);
}

}  // namespace
}  // namespace Engine
