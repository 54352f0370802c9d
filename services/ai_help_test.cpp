/*
 * Checks the support screen through the SDK's recorded calls, comparing the whole list so that a
 * missing, extra or reordered step fails. Both tests build their expected list with one helper and
 * differ in whether a text lookup is installed.
 */
#include "services/ai_help.h"

#include <string>
#include <vector>

#include "platform/sdk/customer_support_sdk.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Engine::CustomerSupportSdk;
using Engine::SdkCall;

// Plain arguments are recorded with a type prefix, "i:" or "s:", and configurations as name=value
// fields; the last step therefore repeats what the earlier ones set.
std::vector<SdkCall> SevenSteps(const std::string& title) {
  return {
      {"NewOperationConfig", {}},
      {"SetSelectIndex", {"i:2147483647"}},
      {"SetConversationTitle", {"s:" + title}},
      {"NewConversationConfig", {"alwaysShowHumanSupportButtonInBotPage=true"}},
      {"SetConversationIntent", {"i:2"}},
      {"SetConversationConfig", {"alwaysShowHumanSupportButtonInBotPage=true", "conversationIntent=2"}},
      {"ShowOperation",
       {"selectIndex=2147483647", "conversationTitle=" + title, "alwaysShowHumanSupportButtonInBotPage=true",
        "conversationIntent=2"}},
  };
}

class AIHelpTest : public ServicesTest {};

TEST_F(AIHelpTest, EachCallTakesTheSevenStepsInOrder) {
  std::vector<std::string> asked;
  Template::AIHelp::SetTextLookup([&](const std::string& key) {
    asked.push_back(key);
    return std::string("Need help?\nWrite to us");
  });
  Template::AIHelp::showOperation();
  Template::AIHelp::showOperation();
  std::vector<SdkCall> expected = SevenSteps("Need help?\nWrite to us");
  // A copy is needed because a vector must not insert a range of its own elements; the result is
  // 14 calls, seven per screen.
  const std::vector<SdkCall> once = expected;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(CustomerSupportSdk::Calls(), expected);
  EXPECT_EQ(asked, (std::vector<std::string>{"Support", "Support"}));
}

// Needs the lookup slot empty at the start, since the slot itself outlives a single test.
TEST_F(AIHelpTest, WithoutALookupTheTitleIsTheUndefinedKey) {
  Template::AIHelp::showOperation();
  EXPECT_EQ(CustomerSupportSdk::Calls(), SevenSteps("[NoDefine]Support"));
}

}  // namespace
}  // namespace Orvo::Testing
