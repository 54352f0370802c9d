// The preference file: the input is written as the store's XML file and read as after a
// restart. A file that does not read leaves an empty store (the file set aside); one that
// reads keeps every entry through a save and another restart.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/player_prefs.h"

using Engine::PlayerPrefs;

namespace {

bool SameFloat(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameEntries(const std::vector<PlayerPrefs::Entry>& a, const std::vector<PlayerPrefs::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].kind != b[i].kind) return false;
    switch (a[i].kind) {
      case PlayerPrefs::Kind::Int:
        if (a[i].intValue != b[i].intValue) return false;
        break;
      case PlayerPrefs::Kind::Float:
        if (!SameFloat(a[i].floatValue, b[i].floatValue)) return false;
        break;
      case PlayerPrefs::Kind::String:
        if (a[i].stringValue != b[i].stringValue) return false;
        break;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = PlayerPrefs::FilePath().parent_path();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(PlayerPrefs::FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PlayerPrefs::Reload();
  const std::vector<PlayerPrefs::Entry> loaded = PlayerPrefs::Entries();
  for (const auto& entry : loaded) {
    FUZZ_CHECK(PlayerPrefs::HasKey(entry.key));
    PlayerPrefs::GetString(entry.key);
  }
  FUZZ_CHECK(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  FUZZ_CHECK(SameEntries(loaded, PlayerPrefs::Entries()));
  return 0;
}
