// The engine's key-value preference store: int, float and string entries by text key, kept in
// memory and saved as an Android-style shared-preferences XML file under the persistent-data
// path. OrvoPrefs, the persistent values and the preference dump build on it. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PlayerPrefs {
 public:
  enum class Kind { Int, Float, String };

  // One stored entry; only the value of its kind is meaningful.
  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  // A missing key, or an entry of another kind, gives the default.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every entry to the file now (a temporary file, then a rename). Logs and returns
  // false when the file cannot be written; the previous file then stays as it was.
  static bool Save();

  // Every entry in key order (byte order of the UTF-8 keys).
  static std::vector<Entry> Entries();

  // Forgets the entries in memory and reads the file again, as after a restart; changes not
  // saved are lost. The store also reloads by itself when the application's persistent-data
  // path or identifier changes.
  static void Reload();

  // "<identifier>.v2.playerprefs": the shared-preferences name of the store.
  static std::string SharedPreferencesName();
  // "<persistentDataPath>/<identifier>.v2.playerprefs.xml".
  static std::filesystem::path FilePath();
};

}  // namespace Engine
