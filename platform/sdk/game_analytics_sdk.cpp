/*
 * Flattens game events into lists of strings and appends them to one call log. Enum values become
 * names and numbers become text, so a reader of Calls compares plain strings whose position gives
 * their meaning.
 */
#include "platform/sdk/game_analytics_sdk.h"

#include <charconv>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

// Undefined and values outside the enum both read "Undefined"; such an event is still recorded,
// not rejected.
const char* StatusName(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
    default:
      return "Undefined";
  }
}

const char* FlowName(GAResourceFlowType flow) {
  switch (flow) {
    case GAResourceFlowType::Source:
      return "Source";
    case GAResourceFlowType::Sink:
      return "Sink";
    default:
      return "Undefined";
  }
}

}  // namespace

void GameAnalyticsSdk::Initialize() {
  Log().Record("Initialize");
}

void GameAnalyticsSdk::NewDesignEvent(std::string_view eventId) {
  Log().Record("DesignEvent", {std::string(eventId)});
}

void GameAnalyticsSdk::NewResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
  char buffer[32];
  // to_chars gives the shortest text that reads back as the same float, whatever the locale: 0.1f
  // becomes "0.1" and 5.0f becomes "5". It writes no terminating zero, so the string must end at
  // result.ptr; 32 characters are enough for any float in this form.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
  Log().Record("ResourceEvent", {FlowName(flow), std::string(currency), std::string(buffer, result.ptr),
                                 std::string(itemType), std::string(itemId)});
}

void GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& parts,
                                           int score) {
  std::vector<std::string> args{StatusName(status)};
  // The parts keep their order and number, with the score last. Complete with parts "world1" and
  // "level3" and score 120 gives "Complete", "world1", "level3", "score=120"; without a given
  // score the last entry is "score=0".
  args.insert(args.end(), parts.begin(), parts.end());
  args.push_back("score=" + std::to_string(score));
  Log().Record("ProgressionEvent", std::move(args));
}

std::vector<SdkCall> GameAnalyticsSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> GameAnalyticsSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}
void GameAnalyticsSdk::Reset() {
  Log().Clear();
}

}  // namespace Engine
