/*
 * Serves load, size and download requests as operations that finish on the main thread in a later
 * frame. Each public call copies its key into a work function; Start stores that in an operation
 * and Schedule posts it, so the catalogue is consulted when the work runs and not when the call is
 * made. Loading goes from Resolve to LoadEntry, which fills the cache from the remote folder if
 * needed and keeps the asset in memory. All functions share one State, holding the folders, the
 * lazily read catalogue, the loaded assets and the test switches. Failures inside the work are
 * logged and stored on the operation instead of being thrown to the caller.
 */
#include "platform/assets/addressables.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "platform/engine/time.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// An unset optional means that the default applies, or for the catalogue that it has not been read
// yet. Replacing the whole object is how Reset clears everything at once.
struct State {
  std::optional<fs::path> catalogFile;
  std::optional<fs::path> cacheFolder;
  std::optional<fs::path> remoteFolder;
  std::optional<AddressableCatalog> catalog;
  // Loaded assets by entry index; the facade never releases them.
  std::map<int, std::shared_ptr<Asset>> loaded;
  // Test switches by key.
  std::map<std::string, float, std::less<>> heldFraction;
  // Downloads started while their key was held, kept here unscheduled until ReleaseDownloads picks
  // them up.
  std::map<std::string, std::vector<std::shared_ptr<AssetDetail::OperationBase>>, std::less<>> held;
  std::set<std::string, std::less<>> failSize;
  std::set<std::string, std::less<>> failDownload;
};

// The static is built on first use, so it does not depend on the initialisation order of other
// globals. Nothing locks it, so its use belongs on the main thread.
State& S() {
  static State state;
  return state;
}

// Worked out again on each call, so a folder set later applies from the next lookup on.
fs::path CacheFolder() {
  if (S().cacheFolder) return *S().cacheFolder;
  return fs::path(Application::persistentDataPath()) / "AddressablesCache";
}

// Without an override this asks for the catalogue, which may trigger its first read.
fs::path RemoteFolder() {
  if (S().remoteFolder) return *S().remoteFolder;
  return Addressables::Catalog().remoteFolder;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOError("Cannot read the asset file " + file.generic_string());
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the copy whole: a temporary file next to it, then a rename.
void CopyWhole(const fs::path& from, const fs::path& to) {
  std::vector<uint8_t> bytes = ReadBytes(from);
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, opening the temporary file
  // below fails and throws.
  fs::create_directories(to.parent_path(), ec);
  fs::path temp = to;
  temp += ".download";
  {
    // Truncation discards what an interrupted copy may have left under this name. The enclosing
    // block closes the stream before the rename, since Windows generally refuses to rename a file
    // that is still open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw IOError("Cannot write the cached asset " + temp.generic_string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered data may fail to reach the disk only now, so the flush is checked before the file
    // gets its final name.
    if (!out.flush()) throw IOError("Cannot write the cached asset " + temp.generic_string());
  }
  // The final name must appear only with complete contents, because GroupCached and DownloadGroup
  // take a file's presence as proof that it is done.
  fs::rename(temp, to, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw IOError("Cannot store the cached asset " + to.generic_string());
  }
}

// The group name forms a subfolder, so equal file names in two groups do not collide. The entry's
// file may hold subfolders of its own, which is why CopyWhole creates the target's parent.
fs::path CachedFile(const AddressableGroup& group, const AddressableEntry& entry) {
  return CacheFolder() / group.name / entry.file;
}

// Skips files already in the cache and throws at the first copy that fails. Files copied before
// that stay, so a repeated call carries on with the missing ones.
void DownloadGroup(const AddressableGroup& group) {
  const AddressableCatalog& catalog = Addressables::Catalog();
  for (int index : group.entries) {
    const AddressableEntry& entry = catalog.entries[index];
    fs::path target = CachedFile(group, entry);
    std::error_code ec;
    // The error_code overload does not throw; a target that cannot be examined counts as absent
    // and is copied again.
    if (fs::is_regular_file(target, ec)) continue;
    CopyWhole(RemoteFolder() / group.name / entry.file, target);
  }
}

// One missing file makes the whole group uncached. A remote group without entries has nothing to
// miss and counts as cached.
bool GroupCached(const AddressableGroup& group) {
  if (!group.remote) return true;
  const AddressableCatalog& catalog = Addressables::Catalog();
  for (int index : group.entries) {
    std::error_code ec;
    if (!fs::is_regular_file(CachedFile(group, catalog.entries[index]), ec)) return false;
  }
  return true;
}

// TextAsset is the fallback branch, so a new asset type needs its own branch here or its loads
// would look for text entries.
template <class T>
constexpr AddressableAssetKind KindOf() {
  if constexpr (std::is_same_v<T, ObjectTemplate>) {
    return AddressableAssetKind::GameObject;
  } else if constexpr (std::is_same_v<T, Sprite>) {
    return AddressableAssetKind::Sprite;
  } else if constexpr (std::is_same_v<T, AudioClip>) {
    return AddressableAssetKind::AudioClip;
  } else {
    return AddressableAssetKind::TextAsset;
  }
}

// Expects an index whose entry has kind T, which both callers check first. A repeated load returns
// the same shared object without touching the disk. When reading or parsing throws, nothing is
// stored, so a later request tries again.
template <class T>
std::shared_ptr<T> LoadEntry(int index) {
  if (auto it = S().loaded.find(index); it != S().loaded.end())
    return std::dynamic_pointer_cast<T>(it->second);
  const AddressableCatalog& catalog = Addressables::Catalog();
  const AddressableEntry& entry = catalog.entries[index];
  const AddressableGroup& group = catalog.groups[entry.group];
  fs::path file;
  if (group.remote) {
    // A remote asset that is not cached yet is fetched as its group loads, as on a device.
    if (!GroupCached(group)) DownloadGroup(group);
    // By this point the group is complete in the cache, as DownloadGroup throws if a copy fails.
    file = CachedFile(group, entry);
  } else {
    file = catalog.folder / entry.file;
  }
  std::vector<uint8_t> bytes = ReadBytes(file);
  std::shared_ptr<T> asset;
  if constexpr (std::is_same_v<T, ObjectTemplate>) {
    nlohmann::json root;
    try {
      root = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FormatError& e) {
      throw FormatError("The object template " + entry.key + " is " + e.what());
    }
    asset = std::make_shared<ObjectTemplate>(entry.key, std::move(root));
  } else if constexpr (std::is_same_v<T, TextAsset>) {
    // The bytes go into the string unchanged; no encoding is checked or converted here.
    asset = std::make_shared<TextAsset>(entry.key, std::string(bytes.begin(), bytes.end()));
  } else {
    asset = std::make_shared<T>(entry.key, std::move(bytes));
  }
  // Stored only once construction has succeeded, and under the entry index, so the map is valid
  // for the current catalogue alone.
  S().loaded[index] = asset;
  return asset;
}

// The work returns true after setting the result, or false by way of Fail. The handle and the
// queued step share the operation, so it outlives this call.
template <class R>
AsyncOperationHandle<R> Start(std::function<bool(AssetDetail::Operation<R>&)> work) {
  auto op = std::make_shared<AssetDetail::Operation<R>>();
  op->work = std::move(work);
  AssetDetail::Schedule(op);
  return AsyncOperationHandle<R>(op);
}

bool Fail(AssetDetail::OperationBase& op, std::string message) {
  // Logs before the move below, which leaves the message without its text. Returning false lets
  // the work end with a single return Fail(...).
  Log::Error(message);
  op.error = std::move(message);
  return false;
}

std::string UnknownKey(std::string_view key) {
  return "Asset key not found in the catalogue: " + std::string(key);
}

template <class T>
AsyncOperationHandle<std::shared_ptr<T>> LoadOne(std::string_view keyView) {
  // The work runs frames later, when the caller's text may be gone, so it captures a string of its
  // own and not the view.
  std::string key(keyView);
  return Start<std::shared_ptr<T>>([key](AssetDetail::Operation<std::shared_ptr<T>>& op) {
    std::vector<int> found = Addressables::Catalog().Resolve(key);
    if (found.empty()) return Fail(op, UnknownKey(key));
    // Takes the first entry of the wanted kind in catalogue order. If a label names a text asset
    // and then two sprites, a sprite request skips the text and loads the first sprite; the second
    // is not touched.
    for (int index : found) {
      if (Addressables::Catalog().entries[index].kind != KindOf<T>()) continue;
      try {
        op.result = LoadEntry<T>(index);
      } catch (const std::exception& e) {
        return Fail(op, "Cannot load the asset " + key + ": " + e.what());
      }
      return true;
    }
    // Reached only when the key is known but none of its entries has the wanted kind; the message
    // then names the kind of the first one.
    const AddressableEntry& first = Addressables::Catalog().entries[found.front()];
    return Fail(op, "The asset " + key + " is a " + AddressableAssetKindName(first.kind) + ", not a " +
                        AddressableAssetKindName(KindOf<T>()));
  });
}

template <class T>
AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadMany(
    std::string_view keyView, std::function<void(const std::shared_ptr<T>&)> onEach) {
  std::string key(keyView);
  using R = std::vector<std::shared_ptr<T>>;
  return Start<R>([key, onEach = std::move(onEach)](AssetDetail::Operation<R>& op) {
    std::vector<int> found = Addressables::Catalog().Resolve(key);
    if (found.empty()) return Fail(op, UnknownKey(key));
    R assets;
    // Entries of other kinds are passed over silently, so a label may mix kinds. A failed load
    // ends the whole request without a result, yet onEach has by then heard of the assets before
    // it, and those stay in memory.
    for (int index : found) {
      if (Addressables::Catalog().entries[index].kind != KindOf<T>()) continue;
      std::shared_ptr<T> asset;
      try {
        asset = LoadEntry<T>(index);
      } catch (const std::exception& e) {
        return Fail(op,
                    "Cannot load the asset " + Addressables::Catalog().entries[index].key + ": " + e.what());
      }
      if (onEach) onEach(asset);
      assets.push_back(std::move(asset));
    }
    // The key did resolve, but to other kinds only; that is reported as an error and not as an
    // empty list.
    if (assets.empty()) {
      return Fail(
          op, "No asset of kind " + std::string(AddressableAssetKindName(KindOf<T>())) + " for key " + key);
    }
    op.result = std::move(assets);
    return true;
  });
}

}  // namespace

namespace AssetDetail {

void Schedule(std::shared_ptr<OperationBase> op) {
  // Counted from scheduling, not from creation, so a held download starts its wait at its release.
  op->startFrame = Time::frameCount();
  // A named functor and not a lambda, because it has to post a copy of itself again.
  struct Step {
    std::shared_ptr<OperationBase> op;
    void operator()() const {
      if (op->done) return;
      // Posts made during a frame's Update run in that same frame; wait one more.
      if (Time::frameCount() <= op->startFrame) {
        PostToMainThread(Step{op});
        return;
      }
      op->Finish();
    }
  };
  PostToMainThread(Step{std::move(op)});
}

}  // namespace AssetDetail

void Addressables::SetCatalogFile(fs::path file) {
  S().catalogFile = std::move(file);
  // Loaded assets are keyed by entry index, which means nothing in another catalogue, so both are
  // dropped together. The new file is read at the next call of Catalog.
  S().catalog.reset();
  S().loaded.clear();
}

void Addressables::SetCacheFolder(fs::path folder) {
  // Assets already in memory are kept and still served; the new folder matters for later file
  // checks, reads and copies.
  S().cacheFolder = std::move(folder);
}

void Addressables::SetRemoteFolder(fs::path folder) {
  S().remoteFolder = std::move(folder);
}

const AddressableCatalog& Addressables::Catalog() {
  State& s = S();
  if (!s.catalog) {
    fs::path file =
        s.catalogFile ? *s.catalogFile : fs::path(Application::dataPath()) / "Addressables" / "catalog.json";
    try {
      s.catalog = AddressableCatalog::Load(file);
    } catch (const std::exception& e) {
      Log::Error(std::string("The asset catalogue cannot be used: ") + e.what());
      // Storing an empty catalogue makes the failure stick: the error is logged once and the file
      // is not tried again until SetCatalogFile or Reset clears it.
      s.catalog = AddressableCatalog{};
      s.catalog->folder = file.parent_path();
    }
  }
  // The reference points into the shared state and must not be kept across SetCatalogFile or
  // Reset.
  return *s.catalog;
}

// The public functions only fix the asset type, which lets the templates stay private to this
// source file.
AsyncOperationHandle<std::shared_ptr<ObjectTemplate>> Addressables::LoadGameObjectAsync(
    std::string_view key) {
  return LoadOne<ObjectTemplate>(key);
}
AsyncOperationHandle<std::shared_ptr<Sprite>> Addressables::LoadSpriteAsync(std::string_view key) {
  return LoadOne<Sprite>(key);
}
AsyncOperationHandle<std::shared_ptr<TextAsset>> Addressables::LoadTextAssetAsync(std::string_view key) {
  return LoadOne<TextAsset>(key);
}
AsyncOperationHandle<std::shared_ptr<AudioClip>> Addressables::LoadAudioClipAsync(std::string_view key) {
  return LoadOne<AudioClip>(key);
}

AsyncOperationHandle<std::vector<std::shared_ptr<ObjectTemplate>>> Addressables::LoadGameObjectsAsync(
    std::string_view key, std::function<void(const std::shared_ptr<ObjectTemplate>&)> onEach) {
  return LoadMany<ObjectTemplate>(key, std::move(onEach));
}
AsyncOperationHandle<std::vector<std::shared_ptr<Sprite>>> Addressables::LoadSpritesAsync(
    std::string_view key, std::function<void(const std::shared_ptr<Sprite>&)> onEach) {
  return LoadMany<Sprite>(key, std::move(onEach));
}
AsyncOperationHandle<std::vector<std::shared_ptr<TextAsset>>> Addressables::LoadTextAssetsAsync(
    std::string_view key, std::function<void(const std::shared_ptr<TextAsset>&)> onEach) {
  return LoadMany<TextAsset>(key, std::move(onEach));
}
AsyncOperationHandle<std::vector<std::shared_ptr<AudioClip>>> Addressables::LoadAudioClipsAsync(
    std::string_view key, std::function<void(const std::shared_ptr<AudioClip>&)> onEach) {
  return LoadMany<AudioClip>(key, std::move(onEach));
}

AsyncOperationHandle<int64_t> Addressables::GetDownloadSizeAsync(std::string_view keyView) {
  std::string key(keyView);
  return Start<int64_t>([key](AssetDetail::Operation<int64_t>& op) {
    // The switch is looked up when the work runs, so it also reaches size checks that were started
    // but have not finished.
    if (S().failSize.contains(key)) return Fail(op, "The download size of " + key + " cannot be checked");
    const AddressableCatalog& catalog = Catalog();
    std::vector<int> groups = catalog.GroupsOf(key);
    if (groups.empty()) return Fail(op, UnknownKey(key));
    int64_t total = 0;
    for (int g : groups) {
      // Counts the full size of a group even if only one of its files is missing: with 3 of 4
      // files cached, a group of 1000 bytes still adds 1000. GroupsOf lists a group once, so
      // several entries in it do not add it twice.
      if (!GroupCached(catalog.groups[g])) total += catalog.groups[g].size;
    }
    op.result = total;
    return true;
  });
}

AsyncOperationHandle<bool> Addressables::DownloadDependenciesAsync(std::string_view keyView) {
  std::string key(keyView);
  auto work = [key](AssetDetail::Operation<bool>& op) {
    if (S().failDownload.contains(key)) return Fail(op, "The download of " + key + " failed");
    const AddressableCatalog& catalog = Catalog();
    std::vector<int> groups = catalog.GroupsOf(key);
    if (groups.empty()) return Fail(op, UnknownKey(key));
    // Groups fetched before a failure stay in the cache, so a second attempt only deals with the
    // rest.
    for (int g : groups) {
      try {
        if (!GroupCached(catalog.groups[g])) DownloadGroup(catalog.groups[g]);
      } catch (const std::exception& e) {
        return Fail(op, "Cannot download the asset group " + catalog.groups[g].name + ": " + e.what());
      }
    }
    op.result = true;
    return true;
  };
  // Unlike the failure switch, the hold is looked up at the call itself, so it affects only
  // downloads started after HoldDownloads. The operation gets its fixed fraction and is parked
  // without being scheduled, which keeps it from finishing.
  if (auto held = S().heldFraction.find(key); held != S().heldFraction.end()) {
    auto op = std::make_shared<AssetDetail::Operation<bool>>();
    op->work = std::move(work);
    op->percent = held->second;
    S().held[key].push_back(op);
    return AsyncOperationHandle<bool>(op);
  }
  return Start<bool>(std::move(work));
}

bool Addressables::IsGroupCached(std::string_view groupName) {
  for (const auto& group : Catalog().groups) {
    if (group.name == groupName) return GroupCached(group);
  }
  // An unknown name reads as not cached, even though a local group of any name would read as
  // cached.
  return false;
}

void Addressables::HoldDownloads(std::string_view key, float fraction) {
  // A second call replaces the fraction for later downloads; those already parked keep the value
  // they were given.
  S().heldFraction[std::string(key)] = fraction;
}

void Addressables::ReleaseDownloads(std::string_view key) {
  // Ends the hold first, so new downloads of the key are scheduled normally. Erasing goes through
  // the iterator because erasing by string_view needs C++23.
  if (auto it = S().heldFraction.find(key); it != S().heldFraction.end()) S().heldFraction.erase(it);
  auto it = S().held.find(key);
  if (it == S().held.end()) return;
  // Takes the parked operations out of the map before scheduling them, so a second release finds
  // nothing and cannot schedule them twice.
  auto ops = std::move(it->second);
  S().held.erase(it);
  for (auto& op : ops) AssetDetail::Schedule(op);
}

void Addressables::FailSizeChecks(std::string_view key) {
  // Matches the exact text of the request: a switch set for a label does not affect a request by
  // one of its entries' keys. It stays set until Reset.
  S().failSize.emplace(key);
}

void Addressables::FailDownloads(std::string_view key) {
  S().failDownload.emplace(key);
}

void Addressables::Reset() {
  // Steps already posted own their operations and will still run, then against the fresh state.
  // Parked downloads leave with the old state, so ReleaseDownloads can no longer reach them.
  S() = State{};
}

}  // namespace Engine
