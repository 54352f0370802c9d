/*
 * Answers questions about the device from the engine's application facts and, on Android, from the
 * Android bridge; the other platforms get fixed answers for battery and country. Failures of the
 * bridge or the battery file end here as fallback values. The unique id is kept in the player
 * preferences and the country code in a process-wide string, and both are looked up there before
 * the device is asked.
 */
#include "persistence/orvo_device.h"

#include <fstream>
#include <sstream>

#include "persistence/orvo_crypto.h"
#include "persistence/orvo_ids.h"
#include "platform/android/android_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/text/number_text.h"

namespace Orvo {

namespace {

using Engine::Application;
using Engine::NetworkReachability;
using Engine::RuntimePlatform;
namespace A = Engine::Android;

// Created on first use, so it is ready whatever the order of static initialisation. The reference
// lets CountryCode fill the string and ResetCaches empty it; an empty string means that no country
// is known yet.
std::string& CachedCountry() {
  static std::string country;
  return country;
}

bool OnAndroid() {
  return Application::platform() == RuntimePlatform::Android;
}

// Throws on each kind of failure and leaves the fallback to GetBatteryLevel. A file with "57" and
// a line break gives 0.57.
float ReadBatteryFile() {
  const auto path = A::Bridge::BatteryCapacityFile();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Engine::IOError("cannot open " + path.string());
  std::ostringstream text;
  // An empty file sets the fail state of the text stream and not of the input, so it passes the
  // read check and is refused below as not being an integer.
  text << in.rdbuf();
  if (in.bad()) throw Engine::IOError("cannot read " + path.string());
  const auto value = Engine::Text::TryParseInt32(text.str());
  if (!value) throw Engine::FormatError("the battery capacity is not an integer");
  // The float divisor matters: integer division would give 0 for all levels below 100.
  return static_cast<float>(*value) / 100.0f;
}

}  // namespace

std::string OrvoDevice::platform() {
  // The three editors share one name. Platforms without a case, such as Switch, fall through to
  // "Unknown".
  switch (Application::platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxEditor:
      return "Editor";
    case RuntimePlatform::OSXPlayer:
      return "OSX";
    case RuntimePlatform::WindowsPlayer:
      return "Windows";
    case RuntimePlatform::IPhonePlayer:
      return "iOS";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::LinuxPlayer:
      return "Linux";
    case RuntimePlatform::WebGLPlayer:
      return "WebGL";
    case RuntimePlatform::TizenPlayer:
      return "Tizon";
    case RuntimePlatform::PSP2:
      return "PSP2";
    case RuntimePlatform::PS4:
      return "PS4";
    case RuntimePlatform::PSM:
      return "PSM";
    case RuntimePlatform::XboxOne:
      return "Xbox";
    case RuntimePlatform::WiiU:
      return "Wii";
    case RuntimePlatform::tvOS:
      return "tvOS";
    default:
      return "Unknown";
  }
}

bool OrvoDevice::noNetwork() {
  return Application::internetReachability() == NetworkReachability::NotReachable;
}

bool OrvoDevice::hasNetwork() {
  return isWifi() || isCarrierData();
}

bool OrvoDevice::isWifi() {
  return Application::internetReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool OrvoDevice::isCarrierData() {
  return Application::internetReachability() == NetworkReachability::ReachableViaCarrierDataNetwork;
}

std::string OrvoDevice::GetUniqueID() {
  std::string id = Engine::PlayerPrefs::GetString(UNIQUE_ID, "");
  // A stored id wins on all platforms, so the id stays the same even if Android later reports
  // another one.
  if (!id.empty()) return id;
  if (OnAndroid()) {
    try {
      const A::ContentResolver resolver = A::Bridge::CurrentActivity().getContentResolver();
      // A missing Android id becomes an empty string and leads to the GUID below without a
      // warning.
      id = A::Bridge::SecureGetString(resolver, A::Bridge::ANDROID_ID).value_or("");
    } catch (const A::AndroidJavaException& e) {
      Engine::Log::Warning(std::string("Get device id failed :") + e.what());
      id.clear();
    }
  }
  // Reached off Android, without an Android id and after a bridge error.
  if (id.empty()) {
    id = OrvoIds::newGuid();
    Engine::Log::Info("Generate uuid for unique id of this device");
  }
  // Without this step a GUID would be made anew on the next call and the id would change.
  Engine::PlayerPrefs::SetString(UNIQUE_ID, id);
  return id;
}

std::string OrvoDevice::GetUniqueIDInMD5() {
  return OrvoCrypto::MD5(GetUniqueID());
}

float OrvoDevice::GetBatteryLevel() {
  if (!OnAndroid()) return 1.0f;
  try {
    return ReadBatteryFile();
  } catch (const std::exception& e) {
    Engine::Log::Info(std::string("Failed to read android battery level; ") + e.what());
    return 1.0f;
  }
}

std::string OrvoDevice::CountryCode() {
  std::string& cached = CachedCountry();
  // An empty answer, for instance after a bridge error, is not kept as final, so a later call can
  // still find the country.
  if (cached.empty()) cached = GetCountryCode();
  return cached;
}

std::string OrvoDevice::GetCountryCode() {
  if (!OnAndroid()) return "US";
  try {
    const int sdk = A::Bridge::SdkInt();
    const A::Configuration configuration = A::Bridge::CurrentActivity().getResources().getConfiguration();
    // The locale list exists from Android API level 24 on. Older systems have just the single
    // locale field, so the level must be read first.
    const A::Locale locale = sdk < 24 ? configuration.locale() : configuration.getLocalesGet(0);
    return locale.getCountry();
  } catch (const std::exception&) {
    return "";
  }
}

void OrvoDevice::ResetCaches() {
  CachedCountry().clear();
}

}  // namespace Orvo
