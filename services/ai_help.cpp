/*
 * Builds the support screen's configuration step by step and shows it, taking the title from a
 * replaceable lookup held in one process-wide slot.
 */
#include "services/ai_help.h"

#include <climits>

#include "platform/sdk/customer_support_sdk.h"

namespace Template {
namespace {

AIHelp::TextLookup& Lookup() {
  static AIHelp::TextLookup lookup;
  return lookup;
}

}  // namespace

void AIHelp::SetTextLookup(TextLookup lookup) {
  Lookup() = std::move(lookup);
}

std::string AIHelp::LookUp(const std::string& key) {
  return Lookup() ? Lookup()(key) : "[NoDefine]" + key;
}

void AIHelp::showOperation() {
  using Engine::CustomerSupportSdk;
  Engine::OperationConfig operation = CustomerSupportSdk::NewOperationConfig();
  CustomerSupportSdk::SetSelectIndex(operation, INT_MAX);
  // Looked up on each call, so a lookup installed later changes the next screen's title.
  CustomerSupportSdk::SetConversationTitle(operation, LookUp("Support"));
  Engine::ConversationConfig conversation = CustomerSupportSdk::NewConversationConfig(true);
  // Set before the conversation is attached to the operation, so that the attached configuration
  // carries the intent.
  CustomerSupportSdk::SetConversationIntent(conversation, Engine::ConversationIntent::HumanSupport);
  CustomerSupportSdk::SetConversationConfig(operation, conversation);
  CustomerSupportSdk::ShowOperation(operation);
}

}  // namespace Template
