/*
 * Finds assets under the root's Resources folder by a path without extension and turns them into
 * objects. Load looks up one address and LoadAll walks a folder tree; both end in LoadFile, which
 * picks a loader by extension and keeps the result in a cache shared by all calls. Repeated
 * requests therefore return the same object until the cache is cleared. SetRoot has to come before
 * loading, since it decides where files are sought.
 */
#include "platform/engine/resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The maps use std::less<> so that a string_view can be looked up without building a string.
struct State {
  fs::path root;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
  std::map<std::string, Resources::Loader, std::less<>> loaders;
};

// Built on first use, so a loader registered during static initialisation finds it ready.
State& S() {
  static State state;
  return state;
}

// With no root set this is the relative path "Resources", resolved from the working directory.
fs::path Folder() {
  return S().root / "Resources";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOError("Cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Paths address assets inside Resources/ only: no "..", no absolute paths.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  fs::path p(path);
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

// Turns a file into the address Load takes: "Resources/cars/taxi.prefab" becomes "cars/taxi". Both
// ways of loading thus share one cache entry.
std::string KeyOf(const fs::path& file) {
  fs::path relative = fs::relative(file, Folder());
  relative.replace_extension();
  return relative.generic_string();
}

// A registered loader goes first, even for ".prefab"; a type nobody claims becomes a text asset.
// Failures throw before the cache is filled, so a later call tries the file again.
std::shared_ptr<Asset> LoadFile(const fs::path& file, const std::string& key) {
  auto& cache = S().cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Asset> asset;
  std::string text = ReadAll(file);
  if (auto loader = S().loaders.find(file.extension().string()); loader != S().loaders.end()) {
    asset = loader->second(key, std::move(text));
    if (!asset) throw FormatError("The asset " + key + " does not load");
  } else if (file.extension() == ".prefab") {
    nlohmann::json json;
    try {
      json = ParseJson(text);
    } catch (const FormatError& e) {
      throw FormatError("The object template " + key + " is " + e.what());
    }
    asset = std::make_shared<ObjectTemplate>(key, std::move(json));
  } else {
    asset = std::make_shared<TextAsset>(key, std::move(text));
  }
  cache.emplace(key, asset);
  return asset;
}

}  // namespace

std::string Asset::name() const {
  return fs::path(path_).filename().string();
}

// Parses anew on each call and adds the asset's path to the error, which the parser does not know.
nlohmann::json TextAsset::Json() const {
  try {
    return ParseJson(text_);
  } catch (const FormatError& e) {
    throw FormatError("The text asset " + path() + " is " + e.what());
  }
}

ObjectTemplate::ObjectTemplate(std::string path, nlohmann::json root)
    : Asset(std::move(path)), root_(std::move(root)) {
  // The parameter path has been moved from by now, hence this->path() for the stored one.
  if (!root_.is_object()) throw FormatError("The object template " + this->path() + " must be one object");
  if (root_.contains("name") && !root_["name"].is_string()) {
    throw FormatError("The object template " + this->path() + " has a name that is not text");
  }
  // A missing name is filled from the last part of the path; rootName relies on the key being
  // there and holding text.
  if (!root_.contains("name")) root_["name"] = name();
}

const std::string& ObjectTemplate::rootName() const {
  return root_["name"].get_ref<const std::string&>();
}

void Resources::RegisterLoader(std::string extension, Loader loader) {
  S().loaders[std::move(extension)] = std::move(loader);
}

void Resources::SetRoot(fs::path gameFolder) {
  S().root = std::move(gameFolder);
  // Keys are relative to the root, so old entries would answer for files of the new folder.
  S().cache.clear();
}

const fs::path& Resources::root() {
  return S().root;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path) {
  if (!SafeRelative(path)) {
    Log::Warning("Resources.Load: not a resource path: " + std::string(path));
    return nullptr;
  }
  if (auto it = S().cache.find(path); it != S().cache.end()) return it->second;
  fs::path base = Folder() / fs::path(path);
  fs::path dir = base.parent_path();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return nullptr;
  std::vector<fs::path> matches;
  std::string stem = base.filename().string();
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    fs::path p = entry.path();
    // The whole stem must match: "taxi" finds "taxi.json" but not "taxi.old.json".
    if (p.stem().string() == stem && p.extension() != ".meta") matches.push_back(p);
  }
  if (matches.empty()) return nullptr;
  // Directory order is unspecified; sorting makes the choice stable, so "taxi.json" wins over
  // "taxi.prefab".
  std::sort(matches.begin(), matches.end());
  return LoadFile(matches.front(), std::string(path));
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<Asset>> out;
  std::string_view trimmed = folder;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
  // An empty folder name, or one of slashes alone, means all of Resources.
  if (!trimmed.empty() && !SafeRelative(trimmed)) {
    Log::Warning("Resources.LoadAll: not a resource folder: " + std::string(folder));
    return out;
  }
  fs::path dir = trimmed.empty() ? Folder() : Folder() / fs::path(trimmed);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::pair<std::string, fs::path>> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file() || it->path().extension() == ".meta") continue;
    files.emplace_back(KeyOf(it->path()), it->path());
  }
  // Sorting by key and then by file puts files with one address side by side, which the comparison
  // with the last result needs. It also needs a registered loader to give its asset the key as
  // path.
  std::sort(files.begin(), files.end());
  for (auto& [key, file] : files) {
    // Two files with one address: the first by file name wins, as Load does.
    if (!out.empty() && out.back()->path() == key) continue;
    out.push_back(LoadFile(file, key));
  }
  return out;
}

// Drops the whole cache. Assets still held elsewhere live on through their shared pointers, but
// the next load builds a new object.
void Resources::UnloadUnusedAssets() {
  S().cache.clear();
}

// Registered loaders stay in place.
void Resources::Reset() {
  S().root.clear();
  S().cache.clear();
}

}  // namespace Engine
