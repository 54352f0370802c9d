// Lists every entry of the engine's preference store by reading the platform's own backing
// storage: the Android shared preferences through the Android bridge, the property-list file on
// Apple platforms, the editor's registry key on Windows. The cloud save and the dump build on it.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/player_pref_pair.h"

// The Windows registry as the registry branch reads it; a fake stands in off Windows.
class PreferenceRegistry {
 public:
  struct Value {
    enum class Kind { DWord, Binary, Other };
    std::string name;
    Kind kind = Kind::Other;
    std::vector<uint8_t> bytes;  // Binary only
  };
  virtual ~PreferenceRegistry() = default;
  // The values under the editor's preference key of the company and product, in the
  // registry's order; none when the key does not exist.
  virtual std::optional<std::vector<Value>> OpenEditorPreferences(const std::string& company,
                                                                  const std::string& product) = 0;
};

class PlayerPrefsExt {
 public:
  static constexpr int32_t ValueTypeUnknown = 0;
  static constexpr int32_t ValueTypeInt = 1;
  static constexpr int32_t ValueTypeFloat = 2;
  static constexpr int32_t ValueTypeString = 3;

  // Every stored preference, or none on a platform without a source. A failure of the source
  // (a bridge call, a record that does not read, a property list that does not parse) raises
  // to the caller rather than giving a list that is missing entries.
  static std::optional<std::vector<PlayerPrefPair>> GetAll();

  // Reads the Android JSON helper's text: brace-enclosed records whose pieces, separated by ":"
  // or ",", hold the key at 1, the Java kind at 3 and the value at 5, each percent-escaped.
  // A record of fewer than six pieces or a number that does not parse raises FormatError.
  static std::vector<PlayerPrefPair> ReadBridgeText(std::string_view text);

  // The property-list file the Apple branch reads: "<documents>/Library/Preferences/<name>".
  static std::string PropertyListPath();

  // The registry the Windows-editor branch reads; none (the default) reads as a missing key.
  static void SetRegistry(std::unique_ptr<PreferenceRegistry> registry);
};
