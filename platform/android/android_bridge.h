// The headless stand-in for the Android bridge: the Java calls the host makes on a device (the
// current activity, secure settings, build version, locales, shared preferences and the app-side
// JSON helper), answered from a configurable device description and Engine::PlayerPrefs. Each
// call can be told to fail, as a Java exception would, so the callers' failure paths run.
// Used by the preference enumeration and the device services. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/errors.h"

namespace Engine::Android {

// A Java exception that crossed the bridge. Other errors of a caller are not of this kind.
class AndroidJavaException : public HostError {
 public:
  using HostError::HostError;
};

// The bridge calls that can be told to fail.
enum class Call {
  CurrentActivity,
  GetSharedPreferences,
  GetAll,
  JsonBridgeConstruct,
  GetJson,
  GetContentResolver,
  SecureGetString,
  BuildVersion,
  GetResources,
  GetConfiguration,
  GetLocales,
  GetCountry,
  // Not a Java call: the documents folder cannot be found (raises IOError).
  DocumentsFolder,
};

// A value of a shared-preferences map, tagged with its Java class.
struct JavaValue {
  enum class Kind { Integer, Float, String, Boolean, Long, StringSet };
  Kind kind = Kind::String;
  int64_t integer = 0;  // Integer, Long; Boolean as 0 or 1
  float number = 0.0f;  // Float
  std::string text;     // String; StringSet as its items joined by ","

  // The Java simple class name: "Integer", "Float", "String", "Boolean", "Long", "HashSet".
  const char* ClassName() const;
  // The value as Java's toString gives it (floats with 9 significant digits).
  std::string ToString() const;
};

using JavaMap = std::map<std::string, JavaValue, std::less<>>;

// What the stand-in device answers.
struct DeviceProfile {
  // Settings.Secure.ANDROID_ID; none answers Java null.
  std::optional<std::string> androidId;
  int sdkInt = 33;
  std::string localeLanguage = "en";
  std::string localeCountry = "US";
  // The battery file is "<batteryRoot>/sys/class/power_supply/battery/capacity".
  std::filesystem::path batteryRoot = "/";
  // The user's documents folder; empty means $HOME.
  std::filesystem::path documentsFolder;
  // Entries of other Java kinds that getAll adds to those of the engine store.
  JavaMap extraSharedPreferences;
  std::set<Call> failing;
};

class SharedPreferences {
 public:
  explicit SharedPreferences(std::string name) : name_(std::move(name)) {}
  // The store's entries when the name is the engine store's, else an empty map.
  JavaMap getAll() const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

struct Locale {
  std::string language;
  std::string country;
  std::string getCountry() const;
};

class Configuration {
 public:
  // The primary locale (the field that SDK levels below 24 read).
  Locale locale() const;
  // getLocales().get(index); only index 0 exists.
  Locale getLocalesGet(int index) const;
};

class Resources {
 public:
  Configuration getConfiguration() const;
};

class ContentResolver {};

class Activity {
 public:
  SharedPreferences getSharedPreferences(std::string_view name, int mode) const;
  ContentResolver getContentResolver() const;
  Resources getResources() const;
};

// The app-side helper that turns a shared-preferences map into text: a run of records
// "{key:<key>,type:<class>,value:<value>}" in key order, where "%", "+", ":", ",", "{", "}" and the
// space of keys and values are percent-encoded (the space as "%20"; the reader takes "+" for a
// space).
class JsonBridge {
 public:
  JsonBridge();
  std::string GetJson(const JavaMap& map) const;
  // The escaping GetJson applies to each key and value.
  static std::string Encode(std::string_view text);
};

class Bridge {
 public:
  // The engine's current activity.
  static Activity CurrentActivity();
  // Settings.Secure.getString(resolver, Settings.Secure.ANDROID_ID).
  static std::optional<std::string> SecureGetString(const ContentResolver& resolver, std::string_view name);
  static constexpr const char* ANDROID_ID = "android_id";
  // Build.VERSION.SDK_INT.
  static int SdkInt();

  // Not Java calls, but device facts of the same stand-in.
  static std::filesystem::path BatteryCapacityFile();
  // Raises IOError when there is no documents folder.
  static std::filesystem::path DocumentsFolder();

  static const DeviceProfile& Profile();
  static void SetProfile(DeviceProfile profile);
  static void Fail(Call call, bool failing = true);
  static void Reset();

  // Raises AndroidJavaException when the call is told to fail.
  static void Check(Call call);
};

}  // namespace Engine::Android
