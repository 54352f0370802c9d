/*
 * Moves the full preference list out to JSON and back, either as plain bytes or as an enciphered
 * file. Saving runs from PlayerPrefsExt::GetAll through PayloadText, and loading ends in PairsOf
 * for both forms, so the two share one payload shape. The file form adds Encrypt and Decrypt,
 * which look up the password setting on each call.
 */
#include "persistence/prefs_dump_data.h"

#include <fstream>
#include <sstream>

#include "persistence/player_prefs_ext.h"
#include "persistence/save_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"

namespace {

std::string Password() {
  std::optional<std::string> password = Engine::Application::Key("PASSWORD");
  if (!password) throw Engine::InvalidOperationError("the \"PASSWORD\" setting is not set");
  // The length is counted in bytes and must be exactly 16, the key size of AES-128.
  if (password->size() != 16) {
    throw Engine::InvalidOperationError("the \"PASSWORD\" setting is " + std::to_string(password->size()) +
                                        " bytes, not 16");
  }
  return *password;
}

std::string PayloadText() {
  PlayerPrefPairs payload;
  // A platform without a source leaves the list empty, so the payload is still a complete object,
  // {"pairs":[]}.
  if (auto pairs = PlayerPrefsExt::GetAll()) payload.pairs = std::move(*pairs);
  std::string json = Orvo::Json::Dump(Orvo::Json::ToJson(payload));
  // Counts and sizes only: the store holds login data, and error lines reach crash reporting.
  Engine::Log::Error("PrefsDumpData: " + std::to_string(payload.pairs.size()) + " pairs, " +
                     std::to_string(json.size()) + " bytes of JSON");
  return json;
}

std::vector<PlayerPrefPair> PairsOf(std::string_view json) {
  Engine::Log::Error("PrefsDumpData: reading " + std::to_string(json.size()) + " bytes of JSON");
  const Orvo::Json::Value value = Orvo::Json::Parse(json);
  // Checked before the members are read, so that valid JSON of another shape, such as "[]", raises
  // instead of giving an empty list.
  if (!value.is_object()) throw Engine::FormatError("the preference payload is not an object");
  PlayerPrefPairs payload;
  Orvo::Json::FromJson(value, payload, "$");
  Engine::Log::Error("PlayerPrefPairs");
  // A member of a local is not moved on return by itself, so the explicit move saves copying the
  // list.
  return std::move(payload.pairs);
}

}  // namespace

std::vector<uint8_t> PrefsDumpData::SaveDataRawBytes() {
  const std::string json = PayloadText();
  return std::vector<uint8_t>(json.begin(), json.end());
}

std::vector<PlayerPrefPair> PrefsDumpData::LoadDataRawBytes(const std::vector<uint8_t>& bytes) {
  return PairsOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void PrefsDumpData::SaveData(const std::string& path) {
  // The text is gathered and enciphered before CreateFile runs, so a failed enumeration or a bad
  // password setting leaves an existing dump untouched.
  Template::SaveHelper::CreateFile(path, Encrypt(PayloadText()));
}

std::vector<PlayerPrefPair> PrefsDumpData::LoadData(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Engine::IOError("cannot open the dump file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Engine::IOError("cannot read the dump file " + path);
  return PairsOf(Decrypt(text.str()));
}

std::string PrefsDumpData::Encrypt(std::string_view data) {
  return Template::SaveHelper::RijndaelEncrypt(data, Password());
}

std::string PrefsDumpData::Decrypt(std::string_view data) {
  return Template::SaveHelper::RijndaelDecrypt(data, Password());
}
