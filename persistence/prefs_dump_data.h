// Turns the list of every stored preference into its JSON payload: raw bytes for the cloud
// save, and an enciphered dump file for the test component. Writes nothing into the store;
// whoever loads a payload writes the pairs back. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/player_pref_pair.h"

class PrefsDumpData {
 public:
  // The UTF-8 payload {"pairs":[...]} of PlayerPrefsExt::GetAll() (empty "pairs" when the
  // platform has no source). Errors of the enumeration reach the caller.
  static std::vector<uint8_t> SaveDataRawBytes();
  // The pairs of a payload. Text that is not UTF-8 JSON of the payload's shape raises
  // Engine::FormatError.
  static std::vector<PlayerPrefPair> LoadDataRawBytes(const std::vector<uint8_t>& bytes);

  // Writes the enciphered payload to the file at `path`, whole or not at all, creating
  // missing folders. Engine::IOError when it cannot be written; the previous file then stays.
  static void SaveData(const std::string& path);
  // The pairs of a dump file. A missing or unreadable file raises Engine::IOError, bad
  // Base64 or JSON Engine::FormatError, bad cipher text Engine::CipherError.
  static std::vector<PlayerPrefPair> LoadData(const std::string& path);

  // The dump-file cipher: AES-128-ECB with PKCS#7 under the 16-byte "PASSWORD" setting, as
  // Base64. Engine::InvalidOperationError when the setting is missing or not 16 bytes.
  static std::string Encrypt(std::string_view data);
  static std::string Decrypt(std::string_view data);
};
