// Writes preference pairs from a dump back into the engine's store: int, float and text pairs
// as plain entries, any other kind logged and skipped, then one flush. Keys the pairs do not
// hold stay as they are. The cloud-save restore and the dump test component use it. Main thread.
#pragma once

#include <vector>

#include "persistence/player_pref_pair.h"

class PrefsRestore {
 public:
  static void WritePairs(const std::vector<PlayerPrefPair>& pairs);
};
