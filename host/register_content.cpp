/*
 * Enters the localisation, cloud save and user category components in the engine's component
 * registry, each under a string name and, where it has any, with the fields that the registry can
 * reach by name. The UI text types go in first through the engine's own helper. The one computed
 * part is the list of language names, which must be complete before the language component is
 * registered with it.
 */
#include "host/register_content.h"

#include "host/localization_manager.h"
#include "host/localized_text.h"
#include "host/save_file_processer.h"
#include "host/user_category_manager.h"
#include "platform/ui/text_component.h"

void RegisterContent(Engine::ComponentRegistry& registry) {
  Engine::RegisterUiText(registry);
  registry.Register<Template::LocalizationManager>("Template.LocalizationManager")
      .Field("LocalFontConfigs", &Template::LocalizationManager::LocalFontConfigs);
  registry.Register<Template::LocalFont>("Template.LocalFont");
  // No field is listed because text_ is not a setting: Init() finds it on the component's own
  // object at run time.
  registry.Register<Template::LocalizedText>("Template.LocalizedText");
  registry.Register<Template::StaticLocalizedText>("Template.StaticLocalizedText")
      .Field("LocalKey", &Template::StaticLocalizedText::LocalKey);
  std::vector<std::pair<std::string, Engine::SystemLanguage>> languages;
  // Runs over the numeric values from 0 up to and including Hindi, so a language whose value is
  // greater than Hindi's would not be selectable by name until this bound moves.
  for (int l = 0; l <= static_cast<int>(Engine::SystemLanguage::Hindi); ++l) {
    auto language = static_cast<Engine::SystemLanguage>(l);
    languages.emplace_back(Engine::SystemLanguageName(language), language);
  }
  // The field is an enum, so it is registered with the name and value pairs built above.
  registry.Register<LanguageSettingInEditor>("LanguageSettingInEditor")
      .EnumField("language", &LanguageSettingInEditor::language, languages);
  registry.Register<SaveFileProcesser>("SaveFileProcesser")
      .Field("uploadUrl", &SaveFileProcesser::uploadUrl)
      .Field("uploadReport", &SaveFileProcesser::uploadReport)
      .Field("downloadUrl", &SaveFileProcesser::downloadUrl)
      .Field("recordUrl", &SaveFileProcesser::recordUrl)
      .Field("maxTimeOffset", &SaveFileProcesser::maxTimeOffset)
      .Field("IsEditorOpen", &SaveFileProcesser::IsEditorOpen)
      .Field("isDebug", &SaveFileProcesser::isDebug);
  using Template::UserCategoryManager;
  registry.Register<UserCategoryManager>("Template.UserCategoryManager")
      .Field("firstCategoryTime", &UserCategoryManager::firstCategoryTime)
      .Field("firstCategoryCheckInterval", &UserCategoryManager::firstCategoryCheckInterval)
      .Field("sesionExpire", &UserCategoryManager::sesionExpire)
      .Field("day1CategoryAdUserThreshold", &UserCategoryManager::day1CategoryAdUserThreshold)
      .Field("day2CategoryAdUserThreshold", &UserCategoryManager::day2CategoryAdUserThreshold)
      .Field("longTimeCategoryAdUserThreshold", &UserCategoryManager::longTimeCategoryAdUserThreshold)
      .Field("showInterstitialInterval", &UserCategoryManager::showInterstitialInterval)
      .Field("showInterstitialCountInterval", &UserCategoryManager::showInterstitialCountInterval);
}
