// Localised text components: Template::LocalizedText finds the text component of its own
// object, Template::StaticLocalizedText fills it from a fixed key, and LanguageSettingInEditor
// picks the language the tables are read in.
#pragma once

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/component.h"

namespace Engine {
class TextComponent;
}

namespace Template {

class LocalizedText : public Engine::Component {
 public:
  void Awake() override { Init(); }
  // Finds the text component; an object without one logs that.
  virtual void Init();

 protected:
  Engine::TextComponent* text_ = nullptr;
};

class StaticLocalizedText : public LocalizedText {
 public:
  std::string LocalKey;
  // The base step, then the text of LocalKey.
  void Init() override;
};

}  // namespace Template

class LanguageSettingInEditor : public Engine::Component {
 public:
  Engine::SystemLanguage language = Engine::SystemLanguage::Chinese;
  void Awake() override;
};
