/*
 * Saving turns a JSON value into text, enciphers it to Base64 and hands the result to a whole-file
 * writer; loading runs the same steps backwards and strips a byte order mark first. Both
 * directions read the key from the application settings on each call and share one cache of cipher
 * objects, looked up by key text. That cache has no lock, so calls must not overlap.
 */
#include "persistence/save_helper.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "persistence/crypto_transform.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/file_commit.h"
#include "platform/text/utf.h"

namespace Template {
namespace {

namespace fs = std::filesystem;

// Views the same memory without copying, so the text must outlive the span.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct KeyTransforms {
  std::unique_ptr<Orvo::CryptoTransform> encryptor;
  std::unique_ptr<Orvo::CryptoTransform> decryptor;
};

// One encryptor and decryptor per key text, made on first use; in practice one key (M_KEY).
KeyTransforms& TransformsFor(std::string_view key) {
  // The transparent std::less<> lets find take a string_view without building a string.
  static std::map<std::string, KeyTransforms, std::less<>> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Checked before anything is cached, so a rejected key leaves the cache as it was.
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
    throw Engine::ArgumentError("the cipher key must be 16, 24 or 32 bytes, got " +
                                std::to_string(key.size()));
  }
  // The ninth distinct key empties the map and destroys the cached transforms. A reference from an
  // earlier call then dangles, so fetch it anew for each operation.
  if (cache.size() >= 8) cache.clear();
  using Orvo::CryptoTransform;
  KeyTransforms transforms{
      std::make_unique<CryptoTransform>(CryptoTransform::Direction::Encrypt, CryptoTransform::Mode::ECB,
                                        CryptoTransform::Padding::PKCS7, AsBytes(key)),
      std::make_unique<CryptoTransform>(CryptoTransform::Direction::Decrypt, CryptoTransform::Mode::ECB,
                                        CryptoTransform::Padding::PKCS7, AsBytes(key))};
  return cache.emplace(std::string(key), std::move(transforms)).first->second;
}

// Whole or not at all, and flushed to disk before and after the rename.
void WriteWhole(const std::string& fileName, std::string_view content) {
  Engine::WriteFileWhole(fs::path(fileName), content);
}

}  // namespace

std::string SaveHelper::M_KEY() {
  std::optional<std::string> key = Engine::Application::Key("M_KEY");
  // An empty setting counts as unset.
  if (!key || key->empty()) throw Engine::InvalidOperationError("the application setting M_KEY is not set");
  return *key;
}

void SaveHelper::SaveJson(const std::string& fileName, const Orvo::Json::Value& json) {
  // Key lookup and enciphering come before any file access, so an error here leaves the old file
  // alone.
  std::string text = RijndaelEncrypt(Orvo::Json::Dump(json), M_KEY());
  WriteWhole(fileName, text);
}

std::optional<Orvo::Json::Value> SaveHelper::LoadJson(std::string_view str, bool isFile) {
  std::optional<std::string> json = LoadText(str, isFile);
  if (!json) return std::nullopt;
  return Orvo::Json::Parse(*json);
}

std::optional<std::string> SaveHelper::LoadText(std::string_view str, bool isFile) {
  std::string text;
  if (isFile) {
    std::string path(str);
    if (!IsFileExist(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Engine::IOError("cannot open " + path);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw Engine::IOError("cannot read " + path);
    text = content.str();
    // The mark is not Base64 and would break decoding. Files shorter than three bytes simply don't
    // match.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  } else {
    text = str;
  }
  return RijndaelDecrypt(text, M_KEY());
}

std::string SaveHelper::RijndaelEncrypt(std::string_view pString, std::string_view pKey) {
  // PKCS7 adds 1 to 16 bytes: a 1-byte text becomes one 16-byte block, hence 24 Base64 characters.
  return Orvo::OrvoCrypto::ToBase64(TransformsFor(pKey).encryptor->TransformFinalBlock(AsBytes(pString)));
}

std::string SaveHelper::RijndaelDecrypt(std::string_view pString, std::string_view pKey) {
  // Fetched first, so a bad key length raises before the text is decoded.
  Orvo::CryptoTransform& decryptor = *TransformsFor(pKey).decryptor;
  Orvo::Bytes plain = decryptor.TransformFinalBlock(Orvo::OrvoCrypto::FromBase64(pString));
  return Engine::Text::SanitizeUtf8(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

bool SaveHelper::IsFileExist(const std::string& filePath) {
  // With an error_code the query doesn't throw; a failed lookup reads as false.
  std::error_code ec;
  return fs::is_regular_file(filePath, ec);
}

std::vector<std::pair<std::string, Engine::PlayableBinding>> SaveHelper::GetPlayableAsset(
    const Engine::PlayableAsset& playableAsset) {
  std::vector<std::pair<std::string, Engine::PlayableBinding>> table;
  for (const Engine::PlayableBinding& output : playableAsset.outputs()) {
    bool known = false;
    // A linear search keeps output order, which a sorted map would lose.
    for (const auto& [name, binding] : table) known = known || name == output.streamName;
    if (!known) table.emplace_back(output.streamName, output);
  }
  return table;
}

bool SaveHelper::IsDirectoryExists(const std::string& filePath) {
  std::error_code ec;
  return fs::is_directory(filePath, ec);
}

void SaveHelper::CreateFile(const std::string& fileName, std::string_view content) {
  WriteWhole(fileName, content);
}

void SaveHelper::CreateDirectory(const std::string& filePath) {
  std::error_code ec;
  if (fs::is_directory(filePath, ec)) return;
  // The query above may have left an error in ec; success clears it, so the check sees this call's
  // outcome.
  fs::create_directories(filePath, ec);
  if (ec) throw Engine::IOError("cannot create the folder " + filePath + ": " + ec.message());
}

}  // namespace Template
