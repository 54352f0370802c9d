// The script-visible members of the CSV tables, the localisation and the user segmentation.
#include <duktape.h>

#include <memory>
#include <string>
#include <vector>

#include "host/csv_loader.h"
#include "host/language_data.h"
#include "host/localization_manager.h"
#include "host/localization_read.h"
#include "host/localized_text.h"
#include "host/register_content.h"
#include "host/text_dictionary.h"
#include "host/user_category_manager.h"
#include "platform/engine/errors.h"
#include "platform/script/script_traits.h"
#include "platform/ui/font.h"
#include "platform/ui/text_component.h"

namespace Engine {

namespace ScriptDetail {
// Marks TextDictionary as a type with its own ScriptTraits. This and the traits below stand before
// the include of script_registry.h, so that both specialisations are declared before the
// registry's templates use them.
template <>
struct HasOwnTraits<Template::TextDictionary> : std::true_type {};
}  // namespace ScriptDetail

// A text dictionary crosses as a plain object of texts, in the dictionary's order.
template <>
struct ScriptTraits<Template::TextDictionary> {
  // Reads keys and values alike through the string traits. A value that is no plain object is
  // refused before anything is pushed on the stack.
  static Template::TextDictionary Get(duk_context* ctx, duk_idx_t idx) {
    if (!Is(ctx, idx)) ScriptDetail::ThrowExpected(ctx, idx, "an object of texts");
    idx = duk_normalize_index(ctx, idx);
    Template::TextDictionary out;
    duk_enum(ctx, idx, DUK_ENUM_OWN_PROPERTIES_ONLY);
    // Each duk_next pushes a key and its value above the enumerator, the key at -2 and the value
    // at -1. Both must be popped before the next turn, or -1 would no longer be the enumerator.
    while (duk_next(ctx, -1, 1)) {
      std::string key = ScriptTraits<std::string>::Get(ctx, -2);
      out.Set(std::move(key), ScriptTraits<std::string>::Get(ctx, -1));
      duk_pop_2(ctx);
    }
    // Removes the enumerator, which leaves the stack as high as it was on entry.
    duk_pop(ctx);
    return out;
  }
  // Leaves one new object on the stack: duk_put_prop takes the key and value off again in each
  // turn.
  static void Push(duk_context* ctx, const Template::TextDictionary& dictionary) {
    duk_idx_t object = duk_push_object(ctx);
    for (const auto& [key, value] : dictionary) {
      ScriptTraits<std::string>::Push(ctx, key);
      ScriptTraits<std::string>::Push(ctx, value);
      duk_put_prop(ctx, object);
    }
  }
  // Uses the same test as Get, so a value that matches here also passes Get's first check.
  static int Match(duk_context* ctx, duk_idx_t idx) { return Is(ctx, idx) ? 2 : 0; }
  static std::string TsName(const ScriptRegistry&) { return "{ [key: string]: string }"; }
  static std::string ShapeName() { return "TextDictionary"; }

 private:
  // Duktape counts arrays and functions as objects too, so both have to be excluded by name.
  static bool Is(duk_context* ctx, duk_idx_t idx) {
    return duk_is_object(ctx, idx) && !duk_is_array(ctx, idx) && !duk_is_function(ctx, idx);
  }
};

}  // namespace Engine

#include "platform/script/script_registry.h"

using Engine::ScriptNames;
using Text = std::string;

namespace {

// ScriptNames lists the names in the order of the lambda's parameters, so the two must be changed
// together. GetValueAt takes the column before the row.
void RegisterCsv(Engine::ScriptRegistry& registry) {
  using Template::CSVLoader;
  registry.Class<CSVLoader>("Template.CSVLoader")
      .Constructor<>()
      .Method(
          "ReadFile", [](CSVLoader* l, Text fileName, Text encoding) { l->ReadFile(fileName, encoding); },
          ScriptNames{"fileName", "encoding"})
      .Method(
          "ReadUTF8File", [](CSVLoader* l, Text fileName) { l->ReadUTF8File(fileName); },
          ScriptNames{"fileName"})
      .Method(
          "ReadGBKFile", [](CSVLoader* l, Text fileName) { l->ReadGBKFile(fileName); },
          ScriptNames{"fileName"})
      .Method("GetRows", [](CSVLoader* l) { return l->GetRows(); })
      .Method("GetCols", [](CSVLoader* l) { return l->GetCols(); })
      .Method(
          "GetFirstIndexAtCol",
          [](CSVLoader* l, Text str, int col) { return l->GetFirstIndexAtCol(str, col); },
          ScriptNames{"str", "col"})
      .Method(
          "GetFirstIndexAtRow",
          [](CSVLoader* l, Text str, int row) { return l->GetFirstIndexAtRow(str, row); },
          ScriptNames{"str", "row"})
      .Method(
          "GetIndexsAtCol", [](CSVLoader* l, Text str, int col) { return l->GetIndexsAtCol(str, col); },
          ScriptNames{"str", "col"})
      .Method(
          "GetIndexsAtRow", [](CSVLoader* l, Text str, int row) { return l->GetIndexsAtRow(str, row); },
          ScriptNames{"str", "row"})
      .Method(
          "GetValueAt", [](CSVLoader* l, int col, int row) { return l->GetValueAt(col, row); },
          ScriptNames{"col", "row"});
}

// SupportLanguages as scripts see it: language number (as a key text) -> code.
Template::TextDictionary LanguageCodesForScripts() {
  // Built anew at each read, so changing an entry of the object changes nothing in the host. A
  // script has to assign the whole object back to SupportLanguages for the change to count.
  Template::TextDictionary out;
  for (const auto& [language, code] : Template::LocalizationRead::SupportLanguages)
    out.Set(std::to_string(static_cast<int>(language)), code);
  return out;
}

// Replaces the whole table, so a language left out of the object loses its code. The new table is
// built aside and moved in at the end; a bad key therefore throws with the old table still in
// place.
void SetLanguageCodesFromScripts(const Template::TextDictionary& codes) {
  Template::LocalizationRead::LanguageCodes table;
  for (const auto& [key, code] : codes) {
    size_t used = 0;
    int value = -1;
    try {
      // stoi stops at the first character that is no digit, and used tells how far it got. For
      // "12x" it returns 12 with used at 2, which differs from the key's length of 3, so the key
      // is refused.
      value = std::stoi(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // The test for a negative value also catches the empty key: stoi throws, used and the length
    // are both 0, and only the -1 set above gives it away. A number too large for an int throws as
    // well and fails on the length.
    if (used != key.size() || value < 0 || value > static_cast<int>(Engine::SystemLanguage::Hindi)) {
      throw Engine::ArgumentError("SupportLanguages: \"" + key + "\" is not a system language number");
    }
    table.emplace_back(static_cast<Engine::SystemLanguage>(value), code);
  }
  Template::LocalizationRead::SupportLanguages = std::move(table);
}

void RegisterText(Engine::ScriptRegistry& registry) {
  // The registry may already hold this enum from another registration, and then it is left as it
  // is.
  if (registry.Find(typeid(Engine::SystemLanguage)) == nullptr) {
    auto languages = registry.Enum<Engine::SystemLanguage>("Engine.SystemLanguage");
    // Takes the numbers from 0 to Hindi as the full range, as SetLanguageCodesFromScripts does. A
    // language numbered above Hindi would need both bounds raised.
    for (int l = 0; l <= static_cast<int>(Engine::SystemLanguage::Hindi); ++l) {
      auto language = static_cast<Engine::SystemLanguage>(l);
      languages.Value(Engine::SystemLanguageName(language), language);
    }
  }
  // Has getters only: a script can read a font's name and path but not set them.
  registry.Class<Engine::Font>("Engine.Font")
      .Property("name", [](Engine::Font* font) { return font->name(); })
      .Property("path", [](Engine::Font* font) { return font->path(); });
  // color and raycastTarget are not listed because scripts reach them through the Graphic base.
  registry.Class<Engine::TextComponent>("Engine.Text")
      .Base<Engine::Graphic>()
      .Field("text", &Engine::TextComponent::text)
      .Field("supportRichText", &Engine::TextComponent::supportRichText)
      .Field("font", &Engine::TextComponent::font);
}

void RegisterLocalization(Engine::ScriptRegistry& registry) {
  using Template::LanguageData;
  using Template::LocalizationRead;
  // The members are all static. GetLanguage is registered twice, and the number of arguments picks
  // the form. SupportLanguages passes through the two functions above because the host keeps it as
  // a list of pairs, while scripts work with an object.
  registry.Class<LocalizationRead>("Template.LocalizationRead")
      .StaticMethod("GetLanguage", [] { return LocalizationRead::GetLanguage(); })
      .StaticMethod(
          "GetLanguage",
          [](Engine::SystemLanguage language) { return LocalizationRead::GetLanguage(language); },
          ScriptNames{"language"})
      .StaticMethod("GetData", [] { return LocalizationRead::GetData(); })
      .StaticMethod(
          "GetText", [](Text key) { return LocalizationRead::GetText(key); }, ScriptNames{"key"})
      .StaticMethod(
          "GetMultilineText", [](Text key) { return LocalizationRead::GetMultilineText(key); },
          ScriptNames{"key"})
      .StaticField("languageInEditor", &LocalizationRead::languageInEditor)
      .StaticProperty("SupportLanguages", &LanguageCodesForScripts, &SetLanguageCodesFromScripts);

  // The lists and the two serialisation hooks are open to scripts, so a script can fill dataKeys
  // and dataValues and call OnAfterDeserialize to get the pairs into data.
  registry.Class<LanguageData>("Template.LanguageData")
      .Constructor<>()
      .Field("type", &LanguageData::type)
      .Field("data", &LanguageData::data)
      .Field("dataKeys", &LanguageData::dataKeys)
      .Field("dataValues", &LanguageData::dataValues)
      .Method("OnBeforeSerialize", [](LanguageData* d) { d->OnBeforeSerialize(); })
      .Method("OnAfterDeserialize", [](LanguageData* d) { d->OnAfterDeserialize(); })
      .Method("ToString", [](LanguageData* d) { return d->ToString(); });

  registry.Record<Template::LocalFontConfig>("Template.LocalFontConfig")
      .Constructor<>()
      .Field("Language", &Template::LocalFontConfig::Language)
      .Field("Font", &Template::LocalFontConfig::Font);
  // instance has no setter, so scripts can use the manager but not replace it.
  registry.Class<Template::LocalizationManager>("Template.LocalizationManager")
      .Base<Engine::Component>()
      .StaticProperty("instance", [] { return Template::LocalizationManager::instance(); })
      .Field("LocalFontConfigs", &Template::LocalizationManager::LocalFontConfigs)
      .Method("GetLocalFont", [](Template::LocalizationManager* m) { return m->GetLocalFont(); });
  // This type and LocalizedText add no members of their own. The entries give them a script name,
  // and StaticLocalizedText builds on the second one.
  registry.Class<Template::LocalFont>("Template.LocalFont").Base<Engine::Component>();
  registry.Class<Template::LocalizedText>("Template.LocalizedText").Base<Engine::Component>();
  registry.Class<Template::StaticLocalizedText>("Template.StaticLocalizedText")
      .Base<Template::LocalizedText>()
      .Field("LocalKey", &Template::StaticLocalizedText::LocalKey);
}

void RegisterSegmentation(Engine::ScriptRegistry& registry) {
  using Template::UserCategoryManager;
  // The category and the video count are read-only here; a script reports events through the
  // methods instead. Only instantiate can be assigned, and null clears it.
  registry.Class<UserCategoryManager>("Template.UserCategoryManager")
      .Base<Engine::Component>()
      .StaticProperty(
          "instantiate", [] { return UserCategoryManager::instantiate(); },
          [](UserCategoryManager* manager) { UserCategoryManager::SetInstantiate(manager); })
      .StaticProperty("blankUser", [] { return UserCategoryManager::blankUser; })
      .StaticProperty("iapUser", [] { return UserCategoryManager::iapUser; })
      .StaticProperty("adUser", [] { return UserCategoryManager::adUser; })
      .StaticProperty("noAdUser", [] { return UserCategoryManager::noAdUser; })
      .StaticMethod(
          "GetUserCategoryStr",
          [](int category) { return UserCategoryManager::GetUserCategoryStr(category); },
          ScriptNames{"category"})
      .Property("userCategory", [](UserCategoryManager* m) { return m->userCategory(); })
      .Property("totalRewardVideoWatched",
                [](UserCategoryManager* m) { return m->totalRewardVideoWatched(); })
      .Method("HaveBeenIap", [](UserCategoryManager* m) { m->HaveBeenIap(); })
      .Method("AddAdCount", [](UserCategoryManager* m) { m->AddAdCount(); })
      .Method("OnCloseFullScreenPanel", [](UserCategoryManager* m) { m->OnCloseFullScreenPanel(); });
}

}  // namespace

// Component and Graphic serve as bases but are not registered here. The tests call
// RegisterEngineBindings on the same registry first.
void RegisterContentBindings(Engine::ScriptRegistry& registry) {
  RegisterSegmentation(registry);
  RegisterCsv(registry);
  RegisterText(registry);
  RegisterLocalization(registry);
}
