/*
 * Answers the bridge's calls from one process-wide device profile, which callers can replace, edit
 * or reset. A typical path goes from the current activity to a preferences object, whose map joins
 * the engine store's entries with the profile's extra ones, and on to the JSON bridge, which
 * writes it as text. Methods that stand for a Java call in the Call list begin with Check, so a
 * call told to fail throws before it does other work. Activity, Resources and Configuration
 * objects hold no data and read the profile when asked, so a profile change shows through objects
 * obtained earlier.
 */
#include "platform/android/android_bridge.h"

#include <cstdlib>

#include "platform/engine/player_prefs.h"
#include "platform/text/number_text.h"

namespace Engine::Android {

namespace {

// A function-local static is built on first use, so the profile exists even when another file's
// static initialiser reaches the bridge first. The reference is mutable, and SetProfile, Fail and
// Reset write through it.
DeviceProfile& Current() {
  static DeviceProfile profile;
  return profile;
}

const char* CallName(Call call) {
  switch (call) {
    case Call::CurrentActivity:
      return "currentActivity";
    case Call::GetSharedPreferences:
      return "getSharedPreferences";
    case Call::GetAll:
      return "getAll";
    case Call::JsonBridgeConstruct:
      return "<init> of the JSON bridge";
    case Call::GetJson:
      return "GetJson";
    case Call::GetContentResolver:
      return "getContentResolver";
    case Call::SecureGetString:
      return "Settings$Secure.getString";
    case Call::BuildVersion:
      return "Build$VERSION.SDK_INT";
    case Call::GetResources:
      return "getResources";
    case Call::GetConfiguration:
      return "getConfiguration";
    case Call::GetLocales:
      return "getLocales";
    case Call::GetCountry:
      return "getCountry";
    case Call::DocumentsFolder:
      return "documents folder";
  }
  return "?";
}

}  // namespace

const char* JavaValue::ClassName() const {
  switch (kind) {
    case Kind::Integer:
      return "Integer";
    case Kind::Float:
      return "Float";
    case Kind::String:
      return "String";
    case Kind::Boolean:
      return "Boolean";
    case Kind::Long:
      return "Long";
    case Kind::StringSet:
      return "HashSet";
  }
  return "Object";
}

// Integer and Long share the 64-bit field, and Boolean reads the same field as zero or non-zero. A
// set's items are already joined in text, so "a,b" prints as [a,b].
std::string JavaValue::ToString() const {
  switch (kind) {
    case Kind::Integer:
    case Kind::Long:
      return std::to_string(integer);
    case Kind::Float:
      // Nine significant digits are enough to read a float back unchanged: 0.1f becomes
      // 0.100000001.
      return Text::FormatGeneral(number, 9);
    case Kind::Boolean:
      return integer != 0 ? "true" : "false";
    case Kind::String:
      return text;
    case Kind::StringSet:
      return "[" + text + "]";
  }
  return text;
}

JavaMap SharedPreferences::getAll() const {
  Bridge::Check(Call::GetAll);
  JavaMap map;
  // Another name returns here, before the profile's extra entries are added, so those too show up
  // only under the engine store's name.
  if (name_ != PlayerPrefs::SharedPreferencesName()) return map;
  for (const PlayerPrefs::Entry& entry : PlayerPrefs::Entries()) {
    JavaValue value;
    switch (entry.kind) {
      case PlayerPrefs::Kind::Int:
        value.kind = JavaValue::Kind::Integer;
        value.integer = entry.intValue;
        break;
      case PlayerPrefs::Kind::Float:
        value.kind = JavaValue::Kind::Float;
        value.number = entry.floatValue;
        break;
      case PlayerPrefs::Kind::String:
        value.kind = JavaValue::Kind::String;
        value.text = entry.stringValue;
        break;
    }
    map.emplace(entry.key, std::move(value));
  }
  // The extras go in last and overwrite: one whose key the engine store also holds replaces that
  // entry's kind and value.
  for (const auto& [key, value] : Current().extraSharedPreferences) map.insert_or_assign(key, value);
  return map;
}

std::string Locale::getCountry() const {
  Bridge::Check(Call::GetCountry);
  return country;
}

// Makes no Check call, so telling GetLocales to fail leaves this path working, and it answers at
// every SDK level.
Locale Configuration::locale() const {
  return {Current().localeLanguage, Current().localeCountry};
}

Locale Configuration::getLocalesGet(int index) const {
  Bridge::Check(Call::GetLocales);
  // SdkInt runs its own check, so a BuildVersion failure also surfaces here. SDK 23 throws and 24
  // passes.
  if (Bridge::SdkInt() < 24) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: getLocales below SDK 24");
  }
  if (index != 0) {
    throw AndroidJavaException("java.lang.IndexOutOfBoundsException: locale index " + std::to_string(index));
  }
  return locale();
}

Configuration Resources::getConfiguration() const {
  Bridge::Check(Call::GetConfiguration);
  return {};
}

SharedPreferences Activity::getSharedPreferences(std::string_view name, int mode) const {
  Bridge::Check(Call::GetSharedPreferences);
  if (mode != 0) {
    throw AndroidJavaException("java.lang.SecurityException: mode " + std::to_string(mode) +
                               " is no longer supported");
  }
  return SharedPreferences(std::string(name));
}

ContentResolver Activity::getContentResolver() const {
  Bridge::Check(Call::GetContentResolver);
  return {};
}

Resources Activity::getResources() const {
  Bridge::Check(Call::GetResources);
  return {};
}

JsonBridge::JsonBridge() {
  Bridge::Check(Call::JsonBridgeConstruct);
}

// Works byte by byte. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so they
// match no case and pass through. The percent sign must be escaped too, or a literal "%2B" in a
// key would be read back as a plus.
std::string JsonBridge::Encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '+':
        out += "%2B";
        break;
      case ':':
        out += "%3A";
        break;
      case ',':
        out += "%2C";
        break;
      case '{':
        out += "%7B";
        break;
      case '}':
        out += "%7D";
        break;
      case ' ':
        out += "%20";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string JsonBridge::GetJson(const JavaMap& map) const {
  Bridge::Check(Call::GetJson);
  std::string out;
  for (const auto& [key, value] : map) {
    // Structural braces, colons and commas are written raw while keys and values are encoded, so a
    // raw one always marks structure. The key "a:b" becomes a%3Ab. Class names are fixed words
    // without separators and need no encoding.
    out += "{key:";
    out += Encode(key);
    out += ",type:";
    out += value.ClassName();
    out += ",value:";
    out += Encode(value.ToString());
    out += "}";
  }
  return out;
}

Activity Bridge::CurrentActivity() {
  Check(Call::CurrentActivity);
  return {};
}

std::optional<std::string> Bridge::SecureGetString(const ContentResolver&, std::string_view name) {
  Check(Call::SecureGetString);
  // An unknown name gives the same empty result as a profile without an id, so callers cannot tell
  // the two apart.
  if (name != ANDROID_ID) return std::nullopt;
  return Current().androidId;
}

int Bridge::SdkInt() {
  Check(Call::BuildVersion);
  return Current().sdkInt;
}

std::filesystem::path Bridge::BatteryCapacityFile() {
  return Current().batteryRoot / "sys/class/power_supply/battery/capacity";
}

std::filesystem::path Bridge::DocumentsFolder() {
  // Looks in the failing set directly, since Check would raise a Java exception and this failure
  // is an IOError.
  if (Current().failing.count(Call::DocumentsFolder) != 0) {
    throw IOError("the documents folder is not available");
  }
  if (!Current().documentsFolder.empty()) return Current().documentsFolder;
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; otherwise the result would be an empty path, and files joined
  // to it would land in the working directory.
  if (home == nullptr || *home == '\0') throw IOError("no documents folder: HOME is not set");
  return home;
}

const DeviceProfile& Bridge::Profile() {
  return Current();
}

// Replaces the failing set along with the rest, so earlier Fail calls are lost. Set the profile
// first, then the failures.
void Bridge::SetProfile(DeviceProfile profile) {
  Current() = std::move(profile);
}

// A failure is not used up by being raised: the call keeps throwing until it is cleared here or
// the profile is replaced or reset.
void Bridge::Fail(Call call, bool failing) {
  if (failing) {
    Current().failing.insert(call);
  } else {
    Current().failing.erase(call);
  }
}

void Bridge::Reset() {
  Current() = DeviceProfile{};
}

void Bridge::Check(Call call) {
  if (Current().failing.count(call) != 0) {
    throw AndroidJavaException(std::string("java.lang.RuntimeException: ") + CallName(call) + " failed");
  }
}

}  // namespace Engine::Android
