// Identity strings of the application and this installation: a fresh GUID per read, the
// bundle id, and cached MD5 digests of the unique id, identifier and version. Reached by
// scripts. Main thread only.
#pragma once

#include <string>

namespace Orvo {

class OrvoIds {
 public:
  // A new random GUID on every read ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lowercase),
  // drawn from the operating system's random source.
  static std::string newGuid();
  static std::string bundleID();
  // MD5 of the unique id, of the identifier, and of identifier + version; each made on its
  // first read and kept for the process.
  static std::string deviceID();
  static std::string appID();
  static std::string versionID();
  // The default password of the crypto helpers.
  static std::string appIDLocalized();

  // Drops the cached texts (tests, a new run).
  static void ResetCaches();
};

}  // namespace Orvo
