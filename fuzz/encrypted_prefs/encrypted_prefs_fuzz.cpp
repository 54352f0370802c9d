// The encrypted preference reads of every type. The input's first byte picks how its rest
// is stored: as the entry's cipher text itself (bit 0 set) or enciphered under the default
// cipher, so the deciphered bytes are the fuzzer's; bits 1 to 4 pick a type tag to store under,
// so reads also meet entries of another type. Every read gives a value or raises the store's
// documented errors.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "persistence/orvo_crypto.h"
#include "persistence/orvo_prefs.h"
#include "platform/engine/errors.h"
#include "platform/engine/player_prefs.h"

using Orvo::OrvoPrefs;

namespace {

constexpr std::string_view kKey = "fuzz";

const std::array<std::string_view, 11> kTags = {
    OrvoPrefs::FLOAT_PREFIX,   OrvoPrefs::DOUBLE_PREFIX, OrvoPrefs::INT_PREFIX,   OrvoPrefs::LONG_PREFIX,
    OrvoPrefs::STRING_PREFIX,  OrvoPrefs::BOOL_PREFIX,   OrvoPrefs::COLOR_PREFIX, OrvoPrefs::VECTOR2_PREFIX,
    OrvoPrefs::VECTOR3_PREFIX, OrvoPrefs::RECT_PREFIX,   OrvoPrefs::BOUNDS_PREFIX};

const OrvoPrefs::EnumType kEnum{"FuzzKind", {{"None", 0}, {"First", 1}, {"Last", 9}}};

void ReadEveryType() {
  const std::array<std::function<void()>, 14> reads = {
      [] { OrvoPrefs::GetFloat(kKey, 0, true); },     [] { OrvoPrefs::GetDouble(kKey, 0, true); },
      [] { OrvoPrefs::GetInt(kKey, 0, true); },       [] { OrvoPrefs::GetLong(kKey, 0, true); },
      [] { OrvoPrefs::GetString(kKey, {}, true); },   [] { OrvoPrefs::GetBool(kKey, false, true); },
      [] { OrvoPrefs::GetColor(kKey, true); },        [] { OrvoPrefs::GetVector2(kKey, true); },
      [] { OrvoPrefs::GetVector3(kKey, true); },      [] { OrvoPrefs::GetRect(kKey, true); },
      [] { OrvoPrefs::GetBounds(kKey, true); },       [] { OrvoPrefs::GetEnum(kKey, kEnum, 0, true); },
      [] { OrvoPrefs::GetDateTime(kKey, {}, true); }, [] { OrvoPrefs::GetTimeSpan(kKey, {}, true); },
  };
  for (const auto& read : reads) {
    try {
      read();
    } catch (const Engine::FormatError&) {
    } catch (const Engine::CipherError&) {
    } catch (const Engine::ArgumentError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string_view rest = Fuzz::AsText(data + 1, size - 1);
  const std::string payload(mode & 1 ? std::string(rest) : Orvo::OrvoCrypto::EncryptString(rest));
  // Under the picked tag, then under each type's own tag.
  Engine::PlayerPrefs::SetString(OrvoPrefs::EncryptedKey(kKey),
                                 std::string(kTags[(mode >> 1) % kTags.size()]) + payload);
  ReadEveryType();
  for (std::string_view tag : kTags) {
    Engine::PlayerPrefs::SetString(OrvoPrefs::EncryptedKey(kKey), std::string(tag) + payload);
    ReadEveryType();
  }
  Engine::PlayerPrefs::DeleteAll();
  return 0;
}
