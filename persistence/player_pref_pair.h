// One stored preference and the list of all of them: the payload in which the whole preference
// state leaves the device (the cloud save and the dump file). Member names and order are the
// payload's JSON members.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "persistence/json_record.h"

struct PlayerPrefPair {
  std::string Key;
  int32_t ValueInt = 0;
  float ValueFloat = 0.0f;
  std::string ValueString;
  // 0 a value of another kind, 1 int, 2 float, 3 string (the PlayerPrefsExt constants).
  int32_t ValueType = 0;

  bool operator==(const PlayerPrefPair&) const = default;

  static constexpr auto JsonFields() {
    return std::make_tuple(Orvo::Json::Field("Key", &PlayerPrefPair::Key),
                           Orvo::Json::Field("ValueInt", &PlayerPrefPair::ValueInt),
                           Orvo::Json::Field("ValueFloat", &PlayerPrefPair::ValueFloat),
                           Orvo::Json::Field("ValueString", &PlayerPrefPair::ValueString),
                           Orvo::Json::Field("ValueType", &PlayerPrefPair::ValueType));
  }
};

struct PlayerPrefPairs {
  std::vector<PlayerPrefPair> pairs;

  static constexpr auto JsonFields() {
    return std::make_tuple(Orvo::Json::Field("pairs", &PlayerPrefPairs::pairs));
  }
};
