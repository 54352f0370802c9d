/*
 * Turns the current language into a code, loads that code's table at the first lookup and answers
 * from it afterwards. Lookups pass through Init, which sets its flag only after the table is
 * settled, so a load that throws is tried again. The state is static and lasts until Reset.
 */
#include "host/localization_read.h"

#include "host/language_data.h"
#include "persistence/save_helper.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace Template {

namespace {

// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty: it would match at every position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

LocalizationRead::LanguageCodes LocalizationRead::SupportLanguages =
    LocalizationRead::DefaultSupportLanguages();

LocalizationRead::LanguageCodes LocalizationRead::DefaultSupportLanguages() {
  using L = Engine::SystemLanguage;
  return {{L::ChineseSimplified, "CN"},
          {L::ChineseTraditional, "CT"},
          {L::English, "EN"},
          {L::French, "FR"},
          {L::German, "DE"},
          {L::Italian, "IT"},
          {L::Japanese, "JA"},
          {L::Russian, "RU"},
          {L::Spanish, "ES"},
          {L::Portuguese, "PT"},
          {L::Indonesian, "ID"},
          {L::Turkish, "TR"},
          {L::Thai, "TH"},
          {L::Unknown, "EN"}};
}

std::string LocalizationRead::GetLanguage() {
  if (languageInEditor >= 0) return GetLanguage(static_cast<Engine::SystemLanguage>(languageInEditor));
  return GetLanguage(Engine::Application::systemLanguage());
}

std::string LocalizationRead::GetLanguage(Engine::SystemLanguage language) {
  // The first entry for a language wins if a replaced list names it twice.
  for (const auto& [systemLanguage, code] : SupportLanguages) {
    if (systemLanguage == language) return code;
  }
  return "EN";
}

void LocalizationRead::Init() {
  if (_initialized) return;
  const std::string code = GetLanguage();
  auto asset = Engine::Resources::Load<Engine::TextAsset>("Localization/" + code);
  // Logged before the fallback, so an empty name here means that the language has no table of its
  // own.
  Engine::Log::Info("language: " + code + ", tempAsset=" + (asset ? asset->name() : std::string()));
  if (!asset) asset = Engine::Resources::Load<Engine::TextAsset>("Localization/EN");
  if (!asset) {
    Engine::Log::Error("未检测到语言配置文件");
    // No table counts as loaded: later lookups neither search nor log again.
    textData.clear();
  } else {
    std::optional<LanguageData> table = SaveHelper::LoadData<LanguageData>(asset->text(), false);
    if (!table) throw Engine::FormatError("The language table " + asset->path() + " does not read");
    table->OnAfterDeserialize();
    // Reached only when reading and rebuilding both succeeded, so a throw above leaves textData
    // and the flag as they were.
    textData = std::move(table->data);
  }
  _initialized = true;
}

const TextDictionary& LocalizationRead::GetData() {
  Init();
  return textData;
}

std::string LocalizationRead::GetText(const std::string& key) {
  Init();
  if (const std::string* text = textData.Find(key)) return *text;
  return "[NoDefine]" + key;
}

std::string LocalizationRead::GetMultilineText(const std::string& key) {
  // GetText also supplies the "[NoDefine]" form, which passes through the same two replacements.
  return ReplaceAll(ReplaceAll(GetText(key), "\\n", "\n"), "\\t", "\t");
}

std::string LocalizationRead::GetWinSavePath(const std::string& fileName) {
  return Engine::Application::dataPath() + "/_GameAssets/Resources/Localization/" + fileName + ".txt";
}

void LocalizationRead::Reset() {
  languageInEditor = -1;
  SupportLanguages = DefaultSupportLanguages();
  textData.clear();
  _initialized = false;
}

}  // namespace Template
