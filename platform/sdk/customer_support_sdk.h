// Stand-in of the customer-support SDK: building the operation screen's configuration step by
// step and showing it. Each step is recorded in order, so tests see exactly what a caller
// asked for; nothing is shown. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

// The SDK's conversation intents.
enum class ConversationIntent { BotSupport = 1, HumanSupport = 2 };

struct ConversationConfig {
  bool alwaysShowHumanSupportButtonInBotPage = false;
  ConversationIntent intent = ConversationIntent::BotSupport;
};

struct OperationConfig {
  int selectIndex = 0;
  std::string conversationTitle;
  std::optional<ConversationConfig> conversation;
};

class CustomerSupportSdk {
 public:
  // "NewOperationConfig".
  static OperationConfig NewOperationConfig();
  // "SetSelectIndex" with "i:<index>".
  static void SetSelectIndex(OperationConfig& config, int index);
  // "SetConversationTitle" with "s:<title>".
  static void SetConversationTitle(OperationConfig& config, std::string_view title);
  // "NewConversationConfig" with "alwaysShowHumanSupportButtonInBotPage=true|false".
  static ConversationConfig NewConversationConfig(bool alwaysShowHumanSupportButtonInBotPage);
  // "SetConversationIntent" with "i:<intent>".
  static void SetConversationIntent(ConversationConfig& config, ConversationIntent intent);
  // "SetConversationConfig" with the conversation's settings.
  static void SetConversationConfig(OperationConfig& config, const ConversationConfig& conversation);
  // "ShowOperation" with the whole configuration: "selectIndex=...", "conversationTitle=...",
  // then the conversation's settings or "conversation=none".
  static void ShowOperation(const OperationConfig& config);

  // For tests and the runner.
  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
