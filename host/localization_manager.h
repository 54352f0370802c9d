// Fonts per language: Template::LocalizationManager (one per scene) holds the scene's list of
// language codes and fonts and chooses the font of the current language once;
// Template::LocalFont puts that font on the text component of its own object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/engine/field_value.h"
#include "platform/ui/font.h"

namespace Engine {
class TextComponent;
}

namespace Template {

struct LocalFontConfig {
  std::string Language;
  std::shared_ptr<Engine::Font> Font;
};

class LocalizationManager : public Singleton<LocalizationManager> {
 public:
  std::vector<LocalFontConfig> LocalFontConfigs;

  // The first entry whose Language is the current code; the choice is made once, also when
  // nothing matches.
  void Init();
  // Chooses if not done yet; nullptr when no entry matched.
  std::shared_ptr<Engine::Font> GetLocalFont();
  bool initialized() const { return _initialized; }

 private:
  bool _initialized = false;
  std::shared_ptr<Engine::Font> _localFont;
};

class LocalFont : public Engine::Component {
 public:
  void Awake() override { Init(); }
  // Finds the text component and sets its font to the manager's choice, when there is one.
  virtual void Init();

 protected:
  Engine::TextComponent* text_ = nullptr;
};

}  // namespace Template

namespace Engine {

// A font list entry in scene files: {"Language": "CN", "Font": {"asset": "Fonts/CN"}}.
template <>
struct FieldValue<Template::LocalFontConfig> : JsonFieldValue {
  static nlohmann::json ToJson(const Template::LocalFontConfig& config) {
    return nlohmann::json{{"Language", config.Language},
                          {"Font", FieldValue<std::shared_ptr<Font>>::ToJson(config.Font)}};
  }
  static Template::LocalFontConfig FromJson(const nlohmann::json& json);
};

}  // namespace Engine
