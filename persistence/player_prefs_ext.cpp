/*
 * Gathers every stored preference into one list of pairs by going to the storage behind the
 * engine's store, which differs by platform. GetAll picks the branch from the running platform:
 * Android hands a text to ReadBridgeText, Apple platforms walk a property-list dictionary, and the
 * Windows editor walks registry values. All branches fill the same pair type, where the kind says
 * which value member counts and the others keep their defaults. A source that is absent gives an
 * empty list, while one that is there but cannot be read raises, so a caller never takes a partial
 * list for a full one.
 */
#include "persistence/player_prefs_ext.h"

#include <plist/plist.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/android/android_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/text/number_text.h"
#include "platform/text/url_escape.h"
#include "platform/text/utf.h"

namespace {

namespace fs = std::filesystem;
using Engine::RuntimePlatform;

// The registry slot is shared by the whole process and stays null until SetRegistry fills it. It
// is returned by reference so that SetRegistry can replace the owner in place.
std::unique_ptr<PreferenceRegistry>& Registry() {
  static std::unique_ptr<PreferenceRegistry> registry;
  return registry;
}

// Cuts the text at each separator character. The loop runs one step past the last character so
// that the end closes the final piece too. With keepEmpty, "v:" gives "v" and an empty piece,
// which keeps the positions fixed; without it, "{a}{b}" gives just "a" and "b". The pieces are
// views into the text and must not outlive it.
std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators, bool keepEmpty) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      if (keepEmpty || i > start) pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

std::vector<PlayerPrefPair> AndroidBranch() {
  namespace A = Engine::Android;
  // Failures of these calls reach the caller: an upload must not go out without the entries.
  const A::JavaMap map = A::Bridge::CurrentActivity()
                             .getSharedPreferences(Engine::PlayerPrefs::SharedPreferencesName(), 0)
                             .getAll();
  A::JsonBridge bridge;
  std::string text;
  try {
    // Of the bridge steps, only this one logs before raising; failures in the steps above leave
    // the function directly.
    text = bridge.GetJson(map);
  } catch (const A::AndroidJavaException&) {
    Engine::Log::Error("        数据问题        ");
    throw;
  }
  return PlayerPrefsExt::ReadBridgeText(text);
}

// Converts one property-list dictionary entry; values of other kinds keep only their key.
PlayerPrefPair PairFromNode(const char* key, plist_t node) {
  PlayerPrefPair pair;
  pair.Key = key;
  switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
      uint64_t raw = 0;
      plist_get_uint_val(node, &raw);
      // The reader keeps integers as 64-bit patterns; negative ones come back two's complement.
      const int64_t value = static_cast<int64_t>(raw);
      // A value outside 32 bits keeps its key but stays of unknown kind, instead of being cut to a
      // wrong number: 1 << 40 would otherwise turn into 0.
      if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        pair.ValueType = PlayerPrefsExt::ValueTypeInt;
        pair.ValueInt = static_cast<int32_t>(value);
      }
      break;
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      pair.ValueType = PlayerPrefsExt::ValueTypeFloat;
      pair.ValueFloat = static_cast<float>(value);
      break;
    }
    case PLIST_STRING: {
      char* value = nullptr;
      plist_get_string_val(node, &value);
      pair.ValueType = PlayerPrefsExt::ValueTypeString;
      pair.ValueString = value ? value : "";
      // The library allocates this copy for the caller, so it is released once the pair holds its
      // own string.
      free(value);
      break;
    }
    default:
      break;
  }
  return pair;
}

std::vector<PlayerPrefPair> PropertyListBranch() {
  const std::string path = PlayerPrefsExt::PropertyListPath();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    Engine::Log::Error("不存在:" + path);
    return {};
  }
  Engine::Log::Error("存在:" + path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  // Inserting the buffer changes the state of the output stream, not of the input, so an empty
  // file passes this check and goes on to the parser. What stops here is a file that did not open
  // or broke while being read.
  if (!in || in.bad()) throw Engine::IOError("cannot read the property list " + path);
  const std::string data = content.str();
  // The parser takes a 32-bit length. Without this check a file of 4 GiB plus 10 bytes would be
  // handed over as 10 bytes.
  if (data.size() > std::numeric_limits<uint32_t>::max()) {
    throw Engine::FormatError("the property list is too large: " + path);
  }

  plist_t root = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (root == nullptr) throw Engine::FormatError("the property list does not parse: " + path);
  // Frees the whole tree on each way out from here, including the throw below. The nodes met in
  // the loop belong to this tree and are not freed one by one.
  std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
  if (plist_get_node_type(root) != PLIST_DICT) {
    throw Engine::FormatError("the property list's root is not a dictionary: " + path);
  }

  std::vector<PlayerPrefPair> pairs;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(root, &iter);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(root, iter, &key, &value);
    // A null value marks the end of the dictionary. The key is a fresh copy on each step and has
    // to be freed here, unlike the value.
    if (value == nullptr) {
      free(key);
      break;
    }
    pairs.push_back(PairFromNode(key ? key : "", value));
    free(key);
  }
  // The iterator is an allocation of its own, which freeing the tree does not release.
  free(iter);
  return pairs;
}

std::vector<PlayerPrefPair> RegistryBranch() {
  const auto& registry = Registry();
  // No registry and no key both read as an empty list, not as none, because none is kept for
  // platforms without a source.
  if (!registry) return {};
  const auto values =
      registry->OpenEditorPreferences(Engine::Application::companyName(), Engine::Application::productName());
  if (!values) return {};
  std::vector<PlayerPrefPair> pairs;
  for (const PreferenceRegistry::Value& value : *values) {
    // The cut is at the last underscore, since keys may hold underscores themselves:
    // "name_of_it_h789" gives "name_of_it". A name without one is logged and left out of the list.
    const size_t cut = value.name.rfind('_');
    if (cut == std::string::npos) {
      Engine::Log::Error("移除注册表key后缀index小于0：" + value.name);
      continue;
    }
    PlayerPrefPair pair;
    pair.Key = value.name.substr(0, cut);
    switch (value.kind) {
      case PreferenceRegistry::Value::Kind::DWord:
        // The store keeps floats as 32-bit values too; its int getter tells them apart.
        if (Engine::PlayerPrefs::GetInt(pair.Key, -1) == -1 &&
            Engine::PlayerPrefs::GetInt(pair.Key, 0) == 0) {
          // The getter gave back both defaults, so the store has no int under this key. Two
          // different defaults are needed because a stored int may equal one of them: a stored -1
          // passes the first test but fails the second, and a stored 0 fails the first.
          pair.ValueType = PlayerPrefsExt::ValueTypeFloat;
          pair.ValueFloat = Engine::PlayerPrefs::GetFloat(pair.Key);
        } else {
          pair.ValueType = PlayerPrefsExt::ValueTypeInt;
          pair.ValueInt = Engine::PlayerPrefs::GetInt(pair.Key);
        }
        break;
      case PreferenceRegistry::Value::Kind::Binary: {
        std::string_view text(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size());
        // The editor stores texts with their terminating zero; it is not part of the value.
        if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
        pair.ValueType = PlayerPrefsExt::ValueTypeString;
        pair.ValueString = Engine::Text::SanitizeUtf8(text);
        break;
      }
      case PreferenceRegistry::Value::Kind::Other:
        break;
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

}  // namespace

std::vector<PlayerPrefPair> PlayerPrefsExt::ReadBridgeText(std::string_view text) {
  // Split first and unescape each piece afterwards, so that escaped separators inside keys
  // and values (every enciphered value holds some) stay inside their piece.
  const std::vector<std::string_view> records = SplitAny(text, "{}", false);
  Engine::Log::Error("json转义后的长度：" + std::to_string(records.size()));
  std::vector<PlayerPrefPair> pairs;
  pairs.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const std::vector<std::string_view> pieces = SplitAny(records[i], ":,", true);
    // The highest index read below is 5. Pieces after it are ignored, and an empty piece counts,
    // so an empty string value is still a full record.
    if (pieces.size() < 6) {
      throw Engine::FormatError("preference record " + std::to_string(i) + " has " +
                                std::to_string(pieces.size()) + " pieces, not 6");
    }
    PlayerPrefPair pair;
    pair.Key = Engine::Text::UrlUnescape(pieces[1]);
    const std::string kind = Engine::Text::UrlUnescape(pieces[3]);
    const std::string value = Engine::Text::UrlUnescape(pieces[5]);
    if (kind == "Integer") {
      auto number = Engine::Text::TryParseInt32(value);
      if (!number) {
        throw Engine::FormatError("preference record " + std::to_string(i) +
                                  " holds an Integer that does not parse");
      }
      pair.ValueType = ValueTypeInt;
      pair.ValueInt = *number;
    } else if (kind == "String") {
      pair.ValueType = ValueTypeString;
      pair.ValueString = value;
    } else if (kind == "Float") {
      auto number = Engine::Text::TryParseFloat(value, Engine::NumberStyles::Float);
      if (!number) {
        throw Engine::FormatError("preference record " + std::to_string(i) +
                                  " holds a Float that does not parse");
      }
      pair.ValueType = ValueTypeFloat;
      pair.ValueFloat = *number;
    } else {
      // An unknown kind is not an error: the pair stays in the list with its key, so the entry is
      // still counted.
      Engine::Log::Error("没接入的数据类型：" + kind);
      pair.ValueType = ValueTypeUnknown;
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::optional<std::vector<PlayerPrefPair>> PlayerPrefsExt::GetAll() {
  switch (Engine::Application::platform()) {
    case RuntimePlatform::Android:
      return AndroidBranch();
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::IPhonePlayer:
      return PropertyListBranch();
    case RuntimePlatform::WindowsEditor:
      return RegistryBranch();
    default:
      Engine::Log::Error("不支持获取持久化数据的平台");
      // None tells the caller that nothing could be asked, which differs from a store that was
      // read and found empty.
      return std::nullopt;
  }
}

std::string PlayerPrefsExt::PropertyListPath() {
  // The iPhone player names the file by the application identifier, and other platforms by company
  // and product, as in "TestCo.TestProduct.plist".
  const std::string name =
      Engine::Application::platform() == RuntimePlatform::IPhonePlayer
          ? Engine::Application::identifier() + ".plist"
          : Engine::Application::companyName() + "." + Engine::Application::productName() + ".plist";
  return (Engine::Android::Bridge::DocumentsFolder() / "Library" / "Preferences" / name).string();
}

// Takes ownership and destroys the registry set before; null returns to the default state.
void PlayerPrefsExt::SetRegistry(std::unique_ptr<PreferenceRegistry> registry) {
  Registry() = std::move(registry);
}
