/*
 * Forwards each request to Engine::Addressables and adapts its completion signal to the plain
 * callbacks of the callers. The asynchronous loads start the operation first and then hand its
 * handle to WhenLoaded or WhenAllLoaded, which drop the operation's status and pass on only the
 * result. The synchronous loads start the same kind of operation and wait on its handle. The one
 * piece of state is the list of download handles, which only grows.
 */
#include "host/addressable_loader.h"

namespace Template {

using Engine::Addressables;
using Engine::AsyncOperationStatus;

namespace {

// The load is already under way when this runs, so an empty callback skips the notification and
// not the load. The callback is moved into the handler, which then owns it after the caller has
// returned. As the status is dropped, the callback has only the pointer to judge the outcome by.
template <class T, class Handle>
void WhenLoaded(const Handle& handle, AddressableLoader::OnLoaded<T> onComplete) {
  if (!onComplete) return;
  handle.Completed([onComplete = std::move(onComplete)](const std::shared_ptr<T>& asset,
                                                        AsyncOperationStatus) { onComplete(asset); });
}

// The counterpart for loads that give a list. The callback takes its vector by value, so it gets
// its own copy, whose pointers share the loaded assets.
template <class T, class Handle>
void WhenAllLoaded(const Handle& handle, AddressableLoader::OnAllLoaded<T> onComplete) {
  if (!onComplete) return;
  handle.Completed([onComplete = std::move(onComplete)](const std::vector<std::shared_ptr<T>>& assets,
                                                        AsyncOperationStatus) { onComplete(assets); });
}

// An empty callback must stay an empty function: a lambda wrapped around it would test as set and
// throw std::bad_function_call when called.
template <class T>
std::function<void(const std::shared_ptr<T>&)> Each(AddressableLoader::OnLoaded<T> onEach) {
  if (!onEach) return {};
  return [onEach = std::move(onEach)](const std::shared_ptr<T>& asset) { onEach(asset); };
}

}  // namespace

AddressableLoader& AddressableLoader::Instance() {
  // Never deleted, so no destructor runs at exit and the reference stays usable even during static
  // destruction.
  static AddressableLoader* instance = new AddressableLoader();
  return *instance;
}

void AddressableLoader::GetDownloadSizeAsync(const std::string& key,
                                             std::function<void(int64_t)> onComplete) {
  auto handle = Addressables::GetDownloadSizeAsync(key);
  if (!onComplete) return;
  handle.Completed(
      [onComplete = std::move(onComplete)](const int64_t& size, AsyncOperationStatus) { onComplete(size); });
}

void AddressableLoader::DownloadDependenciesAsync(const std::string& key, std::function<void()> onComplete) {
  auto handle = Addressables::DownloadDependenciesAsync(key);
  // Stored before the callback check, so a download without a callback is kept too. Each call adds
  // an entry, even for a repeated key.
  downloads_.push_back(handle);
  if (!onComplete) return;
  handle.Completed([onComplete = std::move(onComplete)](const bool&, AsyncOperationStatus) { onComplete(); });
}

std::shared_ptr<Engine::ObjectTemplate> AddressableLoader::LoadSceneObject(const std::string& key) {
  // The caller is held here until the operation ends, so the whole load time is spent inside this
  // call.
  return Addressables::LoadGameObjectAsync(key).WaitForCompletion();
}
void AddressableLoader::LoadSceneObjectAsync(const std::string& key,
                                             OnLoaded<Engine::ObjectTemplate> onComplete) {
  WhenLoaded<Engine::ObjectTemplate>(Addressables::LoadGameObjectAsync(key), std::move(onComplete));
}
void AddressableLoader::LoadSceneObjectsAsync(const std::string& key,
                                              OnAllLoaded<Engine::ObjectTemplate> onComplete,
                                              OnLoaded<Engine::ObjectTemplate> onEach) {
  // The per-asset callback travels with the request, while onComplete is attached to the handle
  // that the request returns.
  WhenAllLoaded<Engine::ObjectTemplate>(Addressables::LoadGameObjectsAsync(key, Each(std::move(onEach))),
                                        std::move(onComplete));
}

std::shared_ptr<Engine::Sprite> AddressableLoader::LoadSprite(const std::string& key) {
  return Addressables::LoadSpriteAsync(key).WaitForCompletion();
}
void AddressableLoader::LoadSpriteAsync(const std::string& key, OnLoaded<Engine::Sprite> onComplete) {
  WhenLoaded<Engine::Sprite>(Addressables::LoadSpriteAsync(key), std::move(onComplete));
}
void AddressableLoader::LoadSpritesAsync(const std::string& key, OnAllLoaded<Engine::Sprite> onComplete,
                                         OnLoaded<Engine::Sprite> onEach) {
  WhenAllLoaded<Engine::Sprite>(Addressables::LoadSpritesAsync(key, Each(std::move(onEach))),
                                std::move(onComplete));
}

std::shared_ptr<Engine::TextAsset> AddressableLoader::LoadTextAsset(const std::string& key) {
  return Addressables::LoadTextAssetAsync(key).WaitForCompletion();
}
void AddressableLoader::LoadTextAssetAsync(const std::string& key, OnLoaded<Engine::TextAsset> onComplete) {
  WhenLoaded<Engine::TextAsset>(Addressables::LoadTextAssetAsync(key), std::move(onComplete));
}
void AddressableLoader::LoadTextAssetsAsync(const std::string& key, OnAllLoaded<Engine::TextAsset> onComplete,
                                            OnLoaded<Engine::TextAsset> onEach) {
  WhenAllLoaded<Engine::TextAsset>(Addressables::LoadTextAssetsAsync(key, Each(std::move(onEach))),
                                   std::move(onComplete));
}

std::shared_ptr<Engine::AudioClip> AddressableLoader::LoadAudioClip(const std::string& key) {
  return Addressables::LoadAudioClipAsync(key).WaitForCompletion();
}
void AddressableLoader::LoadAudioClipAsync(const std::string& key, OnLoaded<Engine::AudioClip> onComplete) {
  WhenLoaded<Engine::AudioClip>(Addressables::LoadAudioClipAsync(key), std::move(onComplete));
}
void AddressableLoader::LoadAudioClipsAsync(const std::string& key, OnAllLoaded<Engine::AudioClip> onComplete,
                                            OnLoaded<Engine::AudioClip> onEach) {
  WhenAllLoaded<Engine::AudioClip>(Addressables::LoadAudioClipsAsync(key, Each(std::move(onEach))),
                                   std::move(onComplete));
}

}  // namespace Template
