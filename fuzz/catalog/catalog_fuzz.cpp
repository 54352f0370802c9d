// The addressable asset catalogue: the input is a catalog.json text. It parses or raises
// FormatError; a parsed catalogue keeps every entry's file inside its folder and resolves
// each of its keys, labels and group names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/assets/addressable_catalog.h"
#include "platform/engine/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = "/fuzz/Addressables";
  Engine::AddressableCatalog catalog;
  try {
    catalog = Engine::AddressableCatalog::Parse(Fuzz::AsText(data, size), folder);
  } catch (const Engine::FormatError&) {
    return 0;
  }
  for (const Engine::AddressableEntry& entry : catalog.entries) {
    FUZZ_CHECK(entry.group >= 0 && static_cast<size_t>(entry.group) < catalog.groups.size());
    const std::filesystem::path file = std::filesystem::path(entry.file).lexically_normal();
    FUZZ_CHECK(!file.is_absolute());
    FUZZ_CHECK(file.empty() || *file.begin() != "..");
    catalog.Resolve(entry.key);
    for (const std::string& label : entry.labels) catalog.GroupsOf(label);
  }
  for (const Engine::AddressableGroup& group : catalog.groups) {
    FUZZ_CHECK(group.size >= 0);
    for (int index : group.entries)
      FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < catalog.entries.size());
    catalog.GroupsOf(group.name);
  }
  return 0;
}
