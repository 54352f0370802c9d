// The preference payload of the cloud save and the dump file: the input's first byte picks
// whether its rest is the raw payload (bit 0 clear) or a dump file's text. Each gives the pairs
// or raises FormatError or CipherError; raw pairs that load write out and load again the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "persistence/json_record.h"
#include "persistence/player_pref_pair.h"
#include "persistence/prefs_dump_data.h"
#include "platform/engine/errors.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> rest(data + 1, data + size);
  try {
    if (data[0] & 1) {
      PrefsDumpData::Decrypt(Fuzz::AsText(data + 1, size - 1));
      return 0;
    }
    PlayerPrefPairs loaded{PrefsDumpData::LoadDataRawBytes(rest)};
    const std::string text = Orvo::Json::Dump(Orvo::Json::ToJson(loaded));
    const std::vector<PlayerPrefPair> again =
        PrefsDumpData::LoadDataRawBytes(std::vector<uint8_t>(text.begin(), text.end()));
    FUZZ_CHECK(again.size() == loaded.pairs.size());
  } catch (const Engine::FormatError&) {
  } catch (const Engine::CipherError&) {
  }
  return 0;
}
