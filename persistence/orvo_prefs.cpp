/*
 * Stores typed values in Engine::PlayerPrefs, either in plain form or enciphered under an
 * enciphered key. An encrypted write goes through WriteEncrypted, which puts a type tag before the
 * cipher text; an encrypted read builds an EncryptedEntry, which checks that tag before the getter
 * deciphers the rest. Both find their entry through StoredKey, whose cache of enciphered keys is
 * the one piece of state kept here. Enums and dates are turned into text first and then use the
 * string operations, so they carry the string tag when encrypted. Setters do not save; that is
 * left to Save.
 */
#include "persistence/orvo_prefs.h"

#include <unordered_map>

#include "persistence/composite_text.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/errors.h"
#include "platform/engine/player_prefs.h"
#include "platform/text/number_text.h"

namespace Orvo {
namespace {

// Together with std::equal_to<>, the is_transparent marker lets find take a string_view directly,
// so a cache hit builds no temporary std::string.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Stored keys by caller's key. The cipher is deterministic, so a stored key stays valid as long
// as the default password does; this halves the cost of an encrypted get or set.
struct StoredKeyCache {
  // Bounds the memory used when callers make up keys at run time. Reaching the limit empties the
  // whole table instead of evicting single keys.
  static constexpr size_t kMaxEntries = 4096;
  std::string password;
  std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> keys;
};

// The stored key, valid until the next call.
const std::string& StoredKey(std::string_view key) {
  static StoredKeyCache cache;
  const std::string& password = OrvoCrypto::defaultPassword();
  // Checked on every call, because keys enciphered under the former password would address entries
  // that the current password never writes.
  if (cache.password != password) {
    cache.keys.clear();
    cache.password = password;
  }
  auto it = cache.keys.find(key);
  if (it != cache.keys.end()) return it->second;
  std::string stored(OrvoPrefs::KEY_PREFIX);
  stored += OrvoCrypto::EncryptString(key);
  // The table is emptied before the insertion, not after it, so the reference returned below
  // points at a live element. With 4096 keys held, the next new key leaves a table of one.
  if (cache.keys.size() >= StoredKeyCache::kMaxEntries) cache.keys.clear();
  // Growth of an unordered_map does not move its elements, so only a clear can end the life of
  // this reference.
  return cache.keys.emplace(std::string(key), std::move(stored)).first->second;
}

using Engine::PlayerPrefs;

// The result is always a string entry, whatever the value's type: an int is stored as ":int:"
// followed by its cipher text. The tag itself stays readable, which lets a reader check the type
// without deciphering.
void WriteEncrypted(std::string_view key, std::string_view tag, const std::string& cipherText) {
  std::string stored;
  stored.reserve(tag.size() + cipherText.size());
  stored.append(tag).append(cipherText);
  PlayerPrefs::SetString(StoredKey(key), stored);
}

// The cipher text of an encrypted entry; false when the entry is missing or empty. The tag
// is compared, not only skipped: tags of equal length (":float:" and ":Color:") would otherwise
// read one type's bytes as another's.
class EncryptedEntry {
 public:
  EncryptedEntry(std::string_view key, std::string_view tag)
      : stored_(PlayerPrefs::GetString(StoredKey(key), {})), tagSize_(tag.size()) {
    // An entry shorter than the tag also compares unequal and raises, so a non-empty stored_ is
    // known to begin with the whole tag. For example, ":float:" read as an int compares ":floa"
    // with ":int:" and fails.
    if (!stored_.empty() && stored_.compare(0, tag.size(), tag) != 0) {
      throw Engine::FormatError("encrypted preference \"" + std::string(key) + "\" is not stored as " +
                                std::string(tag));
    }
  }
  // Must be tested before the dereference: on an empty entry, substr would start past the end and
  // throw std::out_of_range.
  explicit operator bool() const { return !stored_.empty(); }
  // A view into stored_, so it may not outlive this object. The getters keep the entry in a named
  // local until the value is deciphered.
  std::string_view operator*() const { return std::string_view(stored_).substr(tagSize_); }

 private:
  std::string stored_;
  size_t tagSize_;
};

// Plain composite entries: missing or empty text gives the caller's default.
template <typename T, typename Parse>
T ReadPlainComposite(std::string_view key, const T& defaultValue, Parse parse) {
  std::string text = PlayerPrefs::GetString(key, {});
  if (text.empty()) return defaultValue;
  // From here on the default plays no part; whatever parse returns or raises for a malformed text
  // reaches the caller.
  return parse(text);
}

}  // namespace

// The first member with the value wins, so of two names sharing a value the earlier one is
// written. Both still parse back to that value.
std::string OrvoPrefs::EnumType::NameOf(int64_t value) const {
  for (const auto& [memberName, memberValue] : members) {
    if (memberValue == value) return memberName;
  }
  return Engine::Text::FormatInt64(value);
}

int64_t OrvoPrefs::EnumType::Parse(std::string_view text) const {
  for (const auto& [memberName, memberValue] : members) {
    if (memberName == text) return memberValue;
  }
  // Names are tried first, so a member whose name looks like a number takes precedence. A number
  // is accepted without checking that some member has it, which lets values written by NameOf
  // without a name read back.
  if (std::optional<int64_t> number = Engine::Text::TryParseInt64(text)) return *number;
  throw Engine::FormatError("\"" + std::string(text) + "\" is not a member of " + name);
}

// Returns a copy, so unlike StoredKey's reference the result survives later calls.
std::string OrvoPrefs::EncryptedKey(std::string_view key) {
  return StoredKey(key);
}

// The flag selects one of two independent entries: the same caller's key may exist plain,
// encrypted, both or not at all.
bool OrvoPrefs::HasKey(std::string_view key, bool encrypt) {
  return encrypt ? PlayerPrefs::HasKey(StoredKey(key)) : PlayerPrefs::HasKey(key);
}

void OrvoPrefs::DeleteKey(std::string_view key, bool encrypt) {
  if (encrypt) {
    PlayerPrefs::DeleteKey(StoredKey(key));
  } else {
    PlayerPrefs::DeleteKey(key);
  }
}

// Plain and encrypted entries share one store, so both kinds go. The cached stored keys remain
// valid, since they depend only on the key and the password.
void OrvoPrefs::DeleteAll() {
  PlayerPrefs::DeleteAll();
}

void OrvoPrefs::Save() {
  PlayerPrefs::Save();
}

// --- Numbers, text and bool ------------------------------------------------------------------

void OrvoPrefs::SetFloat(std::string_view key, float value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, FLOAT_PREFIX, OrvoCrypto::EncryptFloat(value));
  } else {
    PlayerPrefs::SetFloat(key, value);
  }
}

float OrvoPrefs::GetFloat(std::string_view key, float defaultValue, bool encrypt) {
  if (!encrypt) return PlayerPrefs::GetFloat(key, defaultValue);
  // Missing and empty entries both yield the default, while one with another type's tag raises
  // already in this constructor. The other encrypted getters follow the same pattern.
  EncryptedEntry text(key, FLOAT_PREFIX);
  return text ? OrvoCrypto::DecryptFloat(*text) : defaultValue;
}

void OrvoPrefs::SetDouble(std::string_view key, double value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, DOUBLE_PREFIX, OrvoCrypto::EncryptDouble(value));
  } else {
    // Plain doubles are kept as text rather than as a float entry, which would cut them to single
    // precision. The text carries 15 significant digits, so 1.0 / 3 is stored as
    // 0.333333333333333.
    PlayerPrefs::SetString(key, Engine::Text::FormatDouble(value));
  }
}

double OrvoPrefs::GetDouble(std::string_view key, double defaultValue, bool encrypt) {
  if (!encrypt) {
    // Text that does not parse gives the default instead of raising, unlike the composite, enum
    // and date getters.
    return Engine::Text::TryParseDouble(PlayerPrefs::GetString(key, {})).value_or(defaultValue);
  }
  EncryptedEntry text(key, DOUBLE_PREFIX);
  return text ? OrvoCrypto::DecryptDouble(*text) : defaultValue;
}

void OrvoPrefs::SetInt(std::string_view key, int32_t value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, INT_PREFIX, OrvoCrypto::EncryptInt(value));
  } else {
    PlayerPrefs::SetInt(key, value);
  }
}

int32_t OrvoPrefs::GetInt(std::string_view key, int32_t defaultValue, bool encrypt) {
  if (!encrypt) return PlayerPrefs::GetInt(key, defaultValue);
  EncryptedEntry text(key, INT_PREFIX);
  return text ? OrvoCrypto::DecryptInt(*text) : defaultValue;
}

void OrvoPrefs::SetLong(std::string_view key, int64_t value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, LONG_PREFIX, OrvoCrypto::EncryptLong(value));
  } else {
    // An int entry holds 32 bits, so a 64-bit value is written as decimal text.
    PlayerPrefs::SetString(key, Engine::Text::FormatInt64(value));
  }
}

int64_t OrvoPrefs::GetLong(std::string_view key, int64_t defaultValue, bool encrypt) {
  // A number outside the int64 range counts as unparsable and gives the default; it is not
  // clamped.
  if (!encrypt) return Engine::Text::TryParseInt64(PlayerPrefs::GetString(key, {})).value_or(defaultValue);
  EncryptedEntry text(key, LONG_PREFIX);
  return text ? OrvoCrypto::DecryptLong(*text) : defaultValue;
}

void OrvoPrefs::SetString(std::string_view key, std::string_view value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, STRING_PREFIX, OrvoCrypto::EncryptString(value));
  } else {
    PlayerPrefs::SetString(key, value);
  }
}

std::string OrvoPrefs::GetString(std::string_view key, std::string_view defaultValue, bool encrypt) {
  if (!encrypt) return PlayerPrefs::GetString(key, defaultValue);
  EncryptedEntry text(key, STRING_PREFIX);
  // An enciphered empty string still has cipher text behind its tag, so it reads back as empty and
  // not as the default.
  return text ? OrvoCrypto::DecryptString(*text) : std::string(defaultValue);
}

void OrvoPrefs::SetBool(std::string_view key, bool value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, BOOL_PREFIX, OrvoCrypto::EncryptBool(value));
  } else {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
  }
}

bool OrvoPrefs::GetBool(std::string_view key, bool defaultValue, bool encrypt) {
  // The default is passed through as 1 or 0 so that one comparison serves both cases. Only a
  // stored 1 is true: a 2 reads as false even when the default is true.
  if (!encrypt) return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
  EncryptedEntry text(key, BOOL_PREFIX);
  return text ? OrvoCrypto::DecryptBool(*text) : defaultValue;
}

// --- Composites ------------------------------------------------------------------------------

void OrvoPrefs::SetColor(std::string_view key, const Engine::Color& value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, COLOR_PREFIX, OrvoCrypto::EncryptColor(value));
  } else {
    PlayerPrefs::SetString(key, CompositeText::FormatColor(value));
  }
}

Engine::Color OrvoPrefs::GetColor(std::string_view key, bool encrypt) {
  // The explicit third argument selects the overload with a default, here a default-constructed
  // Color.
  return GetColor(key, {}, encrypt);
}

Engine::Color OrvoPrefs::GetColor(std::string_view key, const Engine::Color& defaultValue, bool encrypt) {
  if (!encrypt) return ReadPlainComposite(key, defaultValue, CompositeText::ParseColor);
  EncryptedEntry text(key, COLOR_PREFIX);
  // Only a missing entry gives the default. A tagged entry whose deciphered text is empty still
  // goes through the colour parser.
  return text ? OrvoCrypto::DecryptColor(*text) : defaultValue;
}

void OrvoPrefs::SetVector2(std::string_view key, const Engine::Vector2& value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, VECTOR2_PREFIX, OrvoCrypto::EncryptVector2(value));
  } else {
    PlayerPrefs::SetString(key, CompositeText::FormatVector2(value));
  }
}

Engine::Vector2 OrvoPrefs::GetVector2(std::string_view key, bool encrypt) {
  return GetVector2(key, {}, encrypt);
}

Engine::Vector2 OrvoPrefs::GetVector2(std::string_view key, const Engine::Vector2& defaultValue,
                                      bool encrypt) {
  if (!encrypt) return ReadPlainComposite(key, defaultValue, CompositeText::ParseVector2);
  EncryptedEntry text(key, VECTOR2_PREFIX);
  return text ? OrvoCrypto::DecryptVector2(*text) : defaultValue;
}

void OrvoPrefs::SetVector3(std::string_view key, const Engine::Vector3& value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, VECTOR3_PREFIX, OrvoCrypto::EncryptVector3(value));
  } else {
    PlayerPrefs::SetString(key, CompositeText::FormatVector3(value));
  }
}

Engine::Vector3 OrvoPrefs::GetVector3(std::string_view key, bool encrypt) {
  return GetVector3(key, {}, encrypt);
}

Engine::Vector3 OrvoPrefs::GetVector3(std::string_view key, const Engine::Vector3& defaultValue,
                                      bool encrypt) {
  if (!encrypt) return ReadPlainComposite(key, defaultValue, CompositeText::ParseVector3);
  EncryptedEntry text(key, VECTOR3_PREFIX);
  return text ? OrvoCrypto::DecryptVector3(*text) : defaultValue;
}

void OrvoPrefs::SetRect(std::string_view key, const Engine::Rect& value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, RECT_PREFIX, OrvoCrypto::EncryptRect(value));
  } else {
    PlayerPrefs::SetString(key, CompositeText::FormatRect(value));
  }
}

Engine::Rect OrvoPrefs::GetRect(std::string_view key, bool encrypt) {
  return GetRect(key, {}, encrypt);
}

Engine::Rect OrvoPrefs::GetRect(std::string_view key, const Engine::Rect& defaultValue, bool encrypt) {
  if (!encrypt) return ReadPlainComposite(key, defaultValue, CompositeText::ParseRect);
  EncryptedEntry text(key, RECT_PREFIX);
  return text ? OrvoCrypto::DecryptRect(*text) : defaultValue;
}

void OrvoPrefs::SetBounds(std::string_view key, const Engine::Bounds& value, bool encrypt) {
  if (encrypt) {
    WriteEncrypted(key, BOUNDS_PREFIX, OrvoCrypto::EncryptBounds(value));
  } else {
    // The text holds the centre and the full size, not the extents: extents of 0.5 on each axis
    // are written as 1,1,1 after the semicolon.
    PlayerPrefs::SetString(key, CompositeText::FormatBounds(value));
  }
}

Engine::Bounds OrvoPrefs::GetBounds(std::string_view key, bool encrypt) {
  return GetBounds(key, {}, encrypt);
}

Engine::Bounds OrvoPrefs::GetBounds(std::string_view key, const Engine::Bounds& defaultValue, bool encrypt) {
  if (!encrypt) return ReadPlainComposite(key, defaultValue, CompositeText::ParseBounds);
  EncryptedEntry text(key, BOUNDS_PREFIX);
  return text ? OrvoCrypto::DecryptBounds(*text) : defaultValue;
}

// --- Enumerations, dates and spans -----------------------------------------------------------

void OrvoPrefs::SetEnum(std::string_view key, const EnumType& enumType, int64_t value, bool encrypt) {
  SetString(key, enumType.NameOf(value), encrypt);
}

int64_t OrvoPrefs::GetEnum(std::string_view key, const EnumType& enumType, int64_t defaultValue,
                           bool encrypt) {
  // The empty default makes a missing entry look like an empty text. An encrypted empty string
  // therefore also ends in defaultValue, which differs from GetString itself.
  std::string text = GetString(key, {}, encrypt);
  return text.empty() ? defaultValue : enumType.Parse(text);
}

void OrvoPrefs::SetDateTime(std::string_view key, const Engine::DateTime& value, bool encrypt) {
  // Encrypted dates carry the ":string:" tag, so GetString can read them as text while the other
  // typed getters refuse them.
  SetString(key, value.ToRoundTripString(), encrypt);
}

Engine::DateTime OrvoPrefs::GetDateTime(std::string_view key, const Engine::DateTime& defaultValue,
                                        bool encrypt) {
  std::string text = GetString(key, {}, encrypt);
  return text.empty() ? defaultValue : Engine::DateTime::ParseRoundTrip(text);
}

void OrvoPrefs::SetTimeSpan(std::string_view key, const Engine::TimeSpan& value) {
  PlayerPrefs::SetString(key, value.ToString());
}

Engine::TimeSpan OrvoPrefs::GetTimeSpan(std::string_view key, const Engine::TimeSpan& defaultValue,
                                        bool encrypt) {
  // With encrypt set this looks under the enciphered key, where SetTimeSpan never writes, so a
  // span stored by SetTimeSpan is found only without the flag.
  std::string text = GetString(key, {}, encrypt);
  return text.empty() ? defaultValue : Engine::TimeSpan::Parse(text);
}

}  // namespace Orvo
