/*
 * Connects scene components to the localization table: they find the text component on their own
 * object and give it the font or text of the current language. Font and table are chosen once, so
 * LanguageSettingInEditor has to wake before the first lookup to have an effect.
 */
#include "host/localization_manager.h"
#include "host/localization_read.h"
#include "host/localized_text.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/ui/text_component.h"

namespace Template {

namespace {

// Returns nullptr after logging, so callers must check the result.
Engine::TextComponent* TextOf(Engine::Component& owner) {
  auto* text = owner.GetComponent<Engine::TextComponent>();
  if (text == nullptr) {
    Engine::Log::Error(Engine::TypeOf<Engine::TextComponent>().className + " missing on " + owner.name() +
                       ": " + owner.type().className + " sets nothing");
  }
  return text;
}

}  // namespace

// Has no guard of its own: a direct second call searches again, and when nothing matches then, the
// earlier font stays.
void LocalizationManager::Init() {
  const std::string code = LocalizationRead::GetLanguage();
  for (const LocalFontConfig& config : LocalFontConfigs) {
    if (config.Language == code) {
      _localFont = config.Font;
      break;
    }
  }
  _initialized = true;
}

std::shared_ptr<Engine::Font> LocalizationManager::GetLocalFont() {
  if (!_initialized) Init();
  return _localFont;
}

void LocalFont::Init() {
  text_ = TextOf(*this);
  LocalizationManager* manager = LocalizationManager::instance();
  if (manager == nullptr || text_ == nullptr) return;
  // Without a match the text keeps the font it already has.
  if (auto font = manager->GetLocalFont()) text_->font = std::move(font);
}

void LocalizedText::Init() {
  text_ = TextOf(*this);
}

void StaticLocalizedText::Init() {
  // The base call sets text_, which the next line needs.
  LocalizedText::Init();
  if (text_ != nullptr) text_->text = LocalizationRead::GetText(LocalKey);
}

}  // namespace Template

void LanguageSettingInEditor::Awake() {
  Template::LocalizationRead::languageInEditor = static_cast<int>(language);
}

namespace Engine {

// A missing member keeps its default, an empty Language or a null Font; only a value that is not
// an object is refused here.
Template::LocalFontConfig FieldValue<Template::LocalFontConfig>::FromJson(const nlohmann::json& json) {
  if (!json.is_object())
    throw FormatError("A font entry is an object with Language and Font, not " + json.dump());
  Template::LocalFontConfig config;
  if (auto it = json.find("Language"); it != json.end()) config.Language = StringFromJson(*it);
  if (auto it = json.find("Font"); it != json.end()) config.Font = FontFromJson(*it);
  return config;
}

}  // namespace Engine
