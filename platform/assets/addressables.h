// Engine::Addressables: the headless addressable asset system over a folder with a catalogue.
// Assets load by key or label; remote groups are copied from the remote folder into the cache
// under the persistent-data path before their assets load. Every operation completes on the
// main thread in a later frame. Used by Template::AddressableLoader and the download groups.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/addressable_catalog.h"
#include "platform/assets/asset_types.h"
#include "platform/assets/async_operation.h"
#include "platform/engine/resources.h"

namespace Engine {

class Addressables {
 public:
  // Where the system reads from. Unset folders default on first use: the catalogue
  // <data path>/Addressables/catalog.json, the cache <persistent-data path>/AddressablesCache.
  static void SetCatalogFile(std::filesystem::path file);
  static void SetCacheFolder(std::filesystem::path folder);
  // Replaces the catalogue's remote folder (tests point it at a temporary folder).
  static void SetRemoteFolder(std::filesystem::path folder);
  // The catalogue in use; loaded on first use. A missing or faulty catalogue is logged once
  // and reads as empty, so every key is then unknown.
  static const AddressableCatalog& Catalog();

  // One asset of the key; none (and a log line) for an unknown key or one of another kind.
  static AsyncOperationHandle<std::shared_ptr<ObjectTemplate>> LoadGameObjectAsync(std::string_view key);
  static AsyncOperationHandle<std::shared_ptr<Sprite>> LoadSpriteAsync(std::string_view key);
  static AsyncOperationHandle<std::shared_ptr<TextAsset>> LoadTextAssetAsync(std::string_view key);
  static AsyncOperationHandle<std::shared_ptr<AudioClip>> LoadAudioClipAsync(std::string_view key);

  // Every asset of the kind that the key (usually a label) names, in catalogue order; onEach
  // hears of each as it loads. Fails when any of them fails to load.
  static AsyncOperationHandle<std::vector<std::shared_ptr<ObjectTemplate>>> LoadGameObjectsAsync(
      std::string_view key, std::function<void(const std::shared_ptr<ObjectTemplate>&)> onEach = {});
  static AsyncOperationHandle<std::vector<std::shared_ptr<Sprite>>> LoadSpritesAsync(
      std::string_view key, std::function<void(const std::shared_ptr<Sprite>&)> onEach = {});
  static AsyncOperationHandle<std::vector<std::shared_ptr<TextAsset>>> LoadTextAssetsAsync(
      std::string_view key, std::function<void(const std::shared_ptr<TextAsset>&)> onEach = {});
  static AsyncOperationHandle<std::vector<std::shared_ptr<AudioClip>>> LoadAudioClipsAsync(
      std::string_view key, std::function<void(const std::shared_ptr<AudioClip>&)> onEach = {});

  // Bytes still to download for the key: the sizes of its remote groups not in the cache.
  static AsyncOperationHandle<int64_t> GetDownloadSizeAsync(std::string_view key);
  // Copies the key's remote groups into the cache; true when all of them are there.
  static AsyncOperationHandle<bool> DownloadDependenciesAsync(std::string_view key);
  // Whether every file of the group is in the cache (local groups always are).
  static bool IsGroupCached(std::string_view groupName);

  // For tests: downloads of the key stay at the fraction (not done) until released; a key's
  // size checks or downloads fail.
  static void HoldDownloads(std::string_view key, float fraction);
  static void ReleaseDownloads(std::string_view key);
  static void FailSizeChecks(std::string_view key);
  static void FailDownloads(std::string_view key);

  // Forgets the catalogue, the folders, the loaded assets and the test switches; for tests.
  static void Reset();
};

}  // namespace Engine
