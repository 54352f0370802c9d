// Stand-in of the game-analytics SDK: design, resource and progression events. Started by the
// boot, fed by the analytics facade.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class GameAnalyticsSdk {
 public:
  static void Initialize();  // "Initialize"
  // "DesignEvent" {eventId}
  static void NewDesignEvent(std::string_view eventId);
  // "ResourceEvent" {"Source"|"Sink", currency, amount (shortest form), itemType, itemId}
  static void NewResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId);
  // "ProgressionEvent" {"Start"|"Complete"|"Fail", the one to three parts..., "score=<n>"}
  static void NewProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& parts,
                                  int score = 0);

  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
