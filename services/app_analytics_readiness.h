// The readiness flag of app analytics: written once by the boot's dependency check on a
// worker thread, read by the analytics facade on the main thread. The boot component's
// `FAInit` reads through to it; the boot installs a reader that goes through its own instance
// lookup, so a scene without a boot component reads as not ready (and logs that lookup).
#pragma once

#include <functional>

class AppAnalyticsReadiness {
 public:
  // The raw flag; any thread.
  static bool FAInit();
  static void SetFAInit(bool ready);

  // What the facade asks: the installed reader, or the raw flag when none is installed.
  // Main thread.
  static bool IsReady();
  static void SetReader(std::function<bool()> reader);

  // Clears the flag and the reader; for tests.
  static void Reset();
};
