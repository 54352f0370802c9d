// Template::LocalizationRead: the current language code and its text table. The table is the
// built-in resource "Localization/<code>" ("Localization/EN" as the fallback) in the save format,
// loaded once per process at the first lookup. The support screen and scripts look texts up.
// Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/text_dictionary.h"
#include "platform/engine/application.h"

namespace Template {

class LocalizationRead {
 public:
  using LanguageCodes = std::vector<std::pair<Engine::SystemLanguage, std::string>>;

  // A system language value chosen by LanguageSettingInEditor; -1 for none.
  static inline int languageInEditor = -1;
  // System language -> code, in table order; scripts may replace it.
  static LanguageCodes SupportLanguages;

  static LanguageCodes DefaultSupportLanguages();

  // The code of languageInEditor when it is 0 or more, else of the system language.
  static std::string GetLanguage();
  // The code SupportLanguages gives the language; "EN" for a language it lacks.
  static std::string GetLanguage(Engine::SystemLanguage language);

  // Loads the table once. A table that does not decrypt or parse, or that holds a key twice,
  // raises (Engine::FormatError or Engine::CipherError) and stays unloaded, so the next lookup
  // tries again. With no table at all the table stays empty.
  static void Init();
  static const TextDictionary& GetData();
  // The text of the key, or "[NoDefine]" + key.
  static std::string GetText(const std::string& key);
  // GetText with backslash-n made a line break and backslash-t a tab.
  static std::string GetMultilineText(const std::string& key);
  // Where an editor would write the table file of fileName.
  static std::string GetWinSavePath(const std::string& fileName);

  // Back to the start: no table, no editor language, the default codes; for tests.
  static void Reset();

 private:
  static inline TextDictionary textData;
  static inline bool _initialized = false;
};

}  // namespace Template
