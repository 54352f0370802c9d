// Questions about the device: platform name, network reachability, a persistent unique id of
// this installation, battery level, microphone and country code. Reached by scripts; nothing
// in the host calls it. Main thread only.
#pragma once

#include <string>

namespace Orvo {

class OrvoDevice {
 public:
  // The preference entry that keeps the installation's unique id once made.
  static constexpr const char* UNIQUE_ID = "UniqueID";

  // "Android", "iOS", "Editor", ... for the platform the engine reports; "Unknown" otherwise.
  static std::string platform();
  static bool noNetwork();
  static bool hasNetwork();
  static bool isWifi();
  static bool isCarrierData();

  // The stored id; else, on Android, the secure settings id; else a new GUID. The id made is
  // stored (not flushed). An error of the Android bridge is logged as a warning and a GUID
  // made instead; other errors reach the caller.
  static std::string GetUniqueID();
  // 32 lowercase hex characters: MD5 of GetUniqueID().
  static std::string GetUniqueIDInMD5();
  // 0 to 1 from the Android battery file; 1 elsewhere or when the file does not read.
  static float GetBatteryLevel();
  static bool CheckMicrophone() { return true; }

  // The cached country code; asks GetCountryCode while the cache is empty.
  static std::string CountryCode();
  // The region of the device's primary locale on Android ("" on a bridge error), "US" elsewhere.
  static std::string GetCountryCode();

  // Empties the cached country code (tests, a new run).
  static void ResetCaches();
};

}  // namespace Orvo
