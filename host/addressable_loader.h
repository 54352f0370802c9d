// Template::AddressableLoader: the thin facade over the addressable asset system that the boot
// and the scripts use: download sizes, dependency downloads, and loads of object templates,
// sprites, text assets and audio clips, synchronous or with callbacks. Loads only load;
// nothing is instantiated or shown, and loaded assets are never released.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/addressables.h"

namespace Template {

class AddressableLoader {
 public:
  template <class T>
  using OnLoaded = std::function<void(std::shared_ptr<T>)>;
  template <class T>
  using OnAllLoaded = std::function<void(std::vector<std::shared_ptr<T>>)>;

  // Created on first use, kept for the process.
  static AddressableLoader& Instance();

  // onComplete(size in bytes) when the answer comes (0 when the key is unknown).
  void GetDownloadSizeAsync(const std::string& key, std::function<void(int64_t)> onComplete = {});
  // onComplete() when done, whatever the outcome; the operation is kept alive afterwards.
  void DownloadDependenciesAsync(const std::string& key, std::function<void()> onComplete = {});

  // The synchronous forms wait for the load; none for a key that does not load.
  std::shared_ptr<Engine::ObjectTemplate> LoadSceneObject(const std::string& key);
  void LoadSceneObjectAsync(const std::string& key, OnLoaded<Engine::ObjectTemplate> onComplete = {});
  void LoadSceneObjectsAsync(const std::string& key, OnAllLoaded<Engine::ObjectTemplate> onComplete = {},
                             OnLoaded<Engine::ObjectTemplate> onEach = {});

  std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& key);
  void LoadSpriteAsync(const std::string& key, OnLoaded<Engine::Sprite> onComplete = {});
  void LoadSpritesAsync(const std::string& key, OnAllLoaded<Engine::Sprite> onComplete = {},
                        OnLoaded<Engine::Sprite> onEach = {});

  std::shared_ptr<Engine::TextAsset> LoadTextAsset(const std::string& key);
  void LoadTextAssetAsync(const std::string& key, OnLoaded<Engine::TextAsset> onComplete = {});
  void LoadTextAssetsAsync(const std::string& key, OnAllLoaded<Engine::TextAsset> onComplete = {},
                           OnLoaded<Engine::TextAsset> onEach = {});

  std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& key);
  void LoadAudioClipAsync(const std::string& key, OnLoaded<Engine::AudioClip> onComplete = {});
  void LoadAudioClipsAsync(const std::string& key, OnAllLoaded<Engine::AudioClip> onComplete = {},
                           OnLoaded<Engine::AudioClip> onEach = {});

 private:
  AddressableLoader() = default;
  std::vector<Engine::AsyncOperationHandle<bool>> downloads_;
};

}  // namespace Template
