/*
 * Converts a language table between the paired lists that its file stores and the dictionary that
 * lookups use.
 */
#include "host/language_data.h"

#include <algorithm>

#include "platform/engine/errors.h"

namespace Template {

void LanguageData::OnBeforeSerialize() {
  // Emptied first, so a second call does not append the entries again.
  dataKeys.clear();
  dataValues.clear();
  for (const auto& [key, value] : data) {
    dataKeys.push_back(key);
    dataValues.push_back(value);
  }
}

void LanguageData::OnAfterDeserialize() {
  // Built aside and moved in at the end: a repeated key throws while `data` still holds its old
  // entries.
  TextDictionary rebuilt;
  const size_t count = std::min(dataKeys.size(), dataValues.size());
  for (size_t i = 0; i < count; ++i) {
    if (!rebuilt.Add(dataKeys[i], dataValues[i])) {
      throw Engine::FormatError("The language table " + type + " holds the key \"" + dataKeys[i] +
                                "\" twice");
    }
  }
  data = std::move(rebuilt);
}

std::string LanguageData::ToString() const {
  std::string text = "Type:" + type;
  for (const auto& [key, value] : data) text += "\nKey:[" + key + "] ==> Value:[" + value + "]";
  return text;
}

}  // namespace Template
