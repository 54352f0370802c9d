/*
 * Replays the pairs in list order, choosing the store's setter by each pair's type tag, and saves
 * once after the loop.
 */
#include "persistence/prefs_restore.h"

#include "persistence/player_prefs_ext.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"

// When a key occurs twice, the later pair is written last. An empty list still reaches the save.
void PrefsRestore::WritePairs(const std::vector<PlayerPrefPair>& pairs) {
  for (const PlayerPrefPair& pair : pairs) {
    switch (pair.ValueType) {
      case PlayerPrefsExt::ValueTypeInt:
        Engine::PlayerPrefs::SetInt(pair.Key, pair.ValueInt);
        break;
      case PlayerPrefsExt::ValueTypeFloat:
        Engine::PlayerPrefs::SetFloat(pair.Key, pair.ValueFloat);
        break;
      case PlayerPrefsExt::ValueTypeString:
        Engine::PlayerPrefs::SetString(pair.Key, pair.ValueString);
        break;
      default:
        Engine::Log::Info("不恢复未知类型变量: " + pair.Key);
        break;
    }
  }
  if (!Engine::PlayerPrefs::Save()) Engine::Log::Warning("PrefsRestore: the preferences could not be saved");
}
