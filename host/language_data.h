// Template::LanguageData: one language table as its file holds it (JSON with "type",
// "dataKeys" and "dataValues", enciphered in the save format) and as lookups use it (`data`).
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "host/text_dictionary.h"
#include "persistence/json_record.h"

namespace Template {

struct LanguageData {
  std::string type;
  // Not stored; rebuilt from the two lists after reading.
  TextDictionary data;
  std::vector<std::string> dataKeys;
  std::vector<std::string> dataValues;

  // Before writing: both lists from `data`, in its order.
  void OnBeforeSerialize();
  // After reading: `data` from the lists, one entry per index up to the shorter list. A key
  // that occurs twice raises Engine::FormatError naming it.
  void OnAfterDeserialize();

  // "Type:" + type, then per key a line break and "Key:[key] ==> Value:[text]".
  std::string ToString() const;

  static constexpr auto JsonFields() {
    return std::make_tuple(Orvo::Json::Field("type", &LanguageData::type),
                           Orvo::Json::Field("dataKeys", &LanguageData::dataKeys),
                           Orvo::Json::Field("dataValues", &LanguageData::dataValues));
  }
};

}  // namespace Template
