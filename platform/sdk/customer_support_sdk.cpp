/*
 * Builds a support-screen configuration in values the caller owns and records each step as text.
 * The setters change the object passed in, and ShowOperation writes the final settings to the log.
 * The only state kept here is that log, so Reset does not touch configurations callers still hold.
 */
#include "platform/sdk/customer_support_sdk.h"

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

// The order matters: NewConversationConfig takes the first entry as the button setting. The intent
// is written as its number, so HumanSupport gives "conversationIntent=2".
std::vector<std::string> ConversationArgs(const ConversationConfig& c) {
  return {std::string("alwaysShowHumanSupportButtonInBotPage=") +
              (c.alwaysShowHumanSupportButtonInBotPage ? "true" : "false"),
          "conversationIntent=" + std::to_string(static_cast<int>(c.intent))};
}

}  // namespace

OperationConfig CustomerSupportSdk::NewOperationConfig() {
  Log().Record("NewOperationConfig");
  return {};
}

void CustomerSupportSdk::SetSelectIndex(OperationConfig& config, int index) {
  // The explicit int64_t selects the integer form of the value text, so index 2 is recorded as
  // "i:2".
  Log().Record("SetSelectIndex", {SdkValueText(int64_t{index})});
  config.selectIndex = index;
}

void CustomerSupportSdk::SetConversationTitle(OperationConfig& config, std::string_view title) {
  Log().Record("SetConversationTitle", {SdkValueText(std::string(title))});
  config.conversationTitle = title;
}

ConversationConfig CustomerSupportSdk::NewConversationConfig(bool alwaysShowHumanSupportButtonInBotPage) {
  ConversationConfig config;
  config.alwaysShowHumanSupportButtonInBotPage = alwaysShowHumanSupportButtonInBotPage;
  Log().Record("NewConversationConfig", {ConversationArgs(config).front()});
  return config;
}

void CustomerSupportSdk::SetConversationIntent(ConversationConfig& config, ConversationIntent intent) {
  Log().Record("SetConversationIntent", {SdkValueText(int64_t{static_cast<int>(intent)})});
  config.intent = intent;
}

void CustomerSupportSdk::SetConversationConfig(OperationConfig& config,
                                               const ConversationConfig& conversation) {
  Log().Record("SetConversationConfig", ConversationArgs(conversation));
  // The conversation is copied in, so changing the caller's object afterwards has no effect on
  // this operation until it is set again.
  config.conversation = conversation;
}

void CustomerSupportSdk::ShowOperation(const OperationConfig& config) {
  std::vector<std::string> args{"selectIndex=" + std::to_string(config.selectIndex),
                                "conversationTitle=" + config.conversationTitle};
  // The entry count shows whether a conversation was set: four with one, three without. Index 2
  // and title "Help" alone give "selectIndex=2", "conversationTitle=Help" and "conversation=none".
  if (config.conversation) {
    for (auto& arg : ConversationArgs(*config.conversation)) args.push_back(std::move(arg));
  } else {
    args.push_back("conversation=none");
  }
  Log().Record("ShowOperation", std::move(args));
}

std::vector<SdkCall> CustomerSupportSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> CustomerSupportSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}
void CustomerSupportSdk::Reset() {
  Log().Clear();
}

}  // namespace Engine
