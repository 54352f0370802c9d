// GameLogic::AdjustAnalytics: attribution events by milestone key. The token of each key is a
// setting of the game (app.json "keys"); an unknown key, or a key whose setting is missing,
// tracks the token "Unknown".
#pragma once

#include <string>

namespace GameLogic {

class AdjustAnalytics {
 public:
  static void LogAdEvent(const std::string& key);
  // The token that LogAdEvent would track for the key.
  static std::string TokenOf(const std::string& key);
};

}  // namespace GameLogic
