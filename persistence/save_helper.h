// Encrypted save files and tables: a plain record as compact JSON, enciphered with AES-ECB
// (PKCS7) under the `M_KEY` setting and written as one line of Base64. The localisation tables
// among the built-in resources use the same format. Also a few file and folder conveniences.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/json_record.h"
#include "platform/engine/playable_asset.h"

namespace Template {

class SaveHelper {
 public:
  // The save-file key text, from the application's "M_KEY" setting (32 ASCII characters, so
  // AES-256). Raises Engine::InvalidOperationError when unset.
  static std::string M_KEY();

  // Writes the record whole or not at all: serialised and enciphered first, the folder created
  // when missing, then a temporary file renamed over the old one. Engine::IOError when it
  // cannot be written; the previous file then stays.
  template <typename T>
  static void SaveData(const std::string& fileName, const T& pObject) {
    SaveJson(fileName, Orvo::Json::ToJson(pObject));
  }
  static void SaveJson(const std::string& fileName, const Orvo::Json::Value& json);

  // The record from a save file (isFile) or from a save text; none when the file does not
  // exist. Members missing from the JSON keep their defaults. Bad Base64 or JSON raise
  // Engine::FormatError, bad cipher text Engine::CipherError.
  template <typename T>
  static std::optional<T> LoadData(std::string_view str, bool isFile = true) {
    std::optional<std::string> json = LoadText(str, isFile);
    if (!json) return std::nullopt;
    return DeserializeObject<T>(*json);
  }
  // The same without a record type: the JSON value (the script binding maps it).
  static std::optional<Orvo::Json::Value> LoadJson(std::string_view str, bool isFile = true);

  // Base64 of AES-ECB-PKCS7 of UTF-8(pString) under the key UTF-8(pKey), which must be 16, 24
  // or 32 bytes (otherwise Engine::ArgumentError); RijndaelDecrypt is the inverse.
  static std::string RijndaelEncrypt(std::string_view pString, std::string_view pKey);
  static std::string RijndaelDecrypt(std::string_view pString, std::string_view pKey);

  static bool IsFileExist(const std::string& filePath);
  static bool IsDirectoryExists(const std::string& filePath);
  // Creates or replaces the file with the UTF-8 content, whole or not at all (as SaveData).
  static void CreateFile(const std::string& fileName, std::string_view content);
  // Creates the folder with missing parents; nothing when it exists. Engine::IOError on failure.
  static void CreateDirectory(const std::string& filePath);

  // The output bindings of a timeline asset by stream name: one entry for each distinct stream
  // name, in output order, the first binding of a name kept and later ones ignored.
  static std::vector<std::pair<std::string, Engine::PlayableBinding>> GetPlayableAsset(
      const Engine::PlayableAsset& playableAsset);

  template <typename T>
  static std::string SerializeObject(const T& obj) {
    return Orvo::Json::Dump(Orvo::Json::ToJson(obj));
  }
  template <typename T>
  static T DeserializeObject(std::string_view json) {
    T record{};
    Orvo::Json::FromJson(Orvo::Json::Parse(json), record, "$");
    return record;
  }

 private:
  // The deciphered JSON text of a save file or text; none when the file does not exist.
  static std::optional<std::string> LoadText(std::string_view str, bool isFile);
};

}  // namespace Template
