// The catalogue of the addressable asset system: groups of entries, each entry an asset file
// with a key, a kind and labels; remote groups carry a 64-bit download size. Read from
// catalog.json in the game's Addressables/ folder (format in docs/assets.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AddressableAssetKind { GameObject, Sprite, TextAsset, AudioClip };

// "GameObject", "Sprite", "TextAsset", "AudioClip".
const char* AddressableAssetKindName(AddressableAssetKind kind);

struct AddressableEntry {
  std::string key;
  AddressableAssetKind kind = AddressableAssetKind::TextAsset;
  // Relative to the catalogue folder (local groups) or to the group's folder (remote ones).
  std::string file;
  std::vector<std::string> labels;
  int group = 0;  // index into AddressableCatalog::groups
};

struct AddressableGroup {
  std::string name;
  // Remote groups are downloaded into the cache before their entries load.
  bool remote = false;
  int64_t size = 0;  // download size in bytes
  std::vector<int> entries;
};

struct AddressableCatalog {
  // Folder of the remote groups' files (one subfolder per group), absolute.
  std::filesystem::path remoteFolder;
  // Folder that holds the catalogue; local entries are relative to it.
  std::filesystem::path folder;
  std::vector<AddressableGroup> groups;
  std::vector<AddressableEntry> entries;

  // Raises FormatError naming what is wrong (unknown kind, duplicate key, a file that tries
  // to leave its folder, a negative size), IOError when the file cannot be read.
  static AddressableCatalog Load(const std::filesystem::path& file);
  static AddressableCatalog Parse(std::string_view json, const std::filesystem::path& folder);

  // The entries a key names, in catalogue order: those with that key, else those with that
  // label, else the entries of the group of that name. Empty for an unknown key.
  std::vector<int> Resolve(std::string_view key) const;
  // The groups that the resolved entries lie in, in order, each once.
  std::vector<int> GroupsOf(std::string_view key) const;
};

}  // namespace Engine
