/*
 * Turns scene requests into changes to the current World's scene records and objects. A public
 * load call fills a PendingSceneLoad and hands it to Schedule, which queues it while a frame is
 * running and otherwise passes it straight to LoadNow; RunPendingLoads drains the queue. LoadNow
 * builds the new objects, unloads the old scenes in Single mode and then calls the loaded
 * handlers. A Scene looks its handle up again on each call, so one kept past an unload turns
 * invalid instead of dangling. Objects that outlive loads sit in a separate survivors record,
 * which can be neither unloaded nor made active.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world_internal.h"

namespace Engine {

namespace {

World::Impl& W() {
  return World::Current().impl();
}

struct SceneList {
  std::vector<std::filesystem::path> files;
};

// The list is one per process and not part of the World, so it carries over when the current World
// changes.
SceneList& List() {
  static SceneList list;
  return list;
}

}  // namespace

// --- Scene ----------------------------------------------------------------------------------

namespace {
const SceneData* DataOf(int handle) {
  auto& w = W();
  if (handle == w.survivors.handle && handle != 0) return &w.survivors;
  return w.FindScene(handle);
}
const std::string kEmpty;
}  // namespace

bool Scene::IsValid() const {
  return handle_ != 0 && DataOf(handle_) != nullptr;
}
const std::string& Scene::name() const {
  const SceneData* d = DataOf(handle_);
  return d ? d->name : kEmpty;
}
const std::string& Scene::path() const {
  const SceneData* d = DataOf(handle_);
  return d ? d->path : kEmpty;
}
int Scene::buildIndex() const {
  const SceneData* d = DataOf(handle_);
  return d ? d->buildIndex : -1;
}
int Scene::rootCount() const {
  const SceneData* d = DataOf(handle_);
  return d ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const SceneData* d = DataOf(handle_);
  return d ? d->roots : std::vector<GameObject*>();
}

// --- Scene data in the world ----------------------------------------------------------------

SceneData* World::Impl::FindScene(int handle) {
  if (handle == survivors.handle) return &survivors;
  for (auto& s : scenes) {
    if (s.handle == handle) return &s;
  }
  return nullptr;
}

// Falls back to the first scene when the active handle finds nothing, so scenes must not be empty
// in that case.
SceneData& World::Impl::ActiveSceneData() {
  SceneData* s = FindScene(activeScene);
  return s ? *s : scenes.front();
}

SceneData& World::Impl::NewScene(std::string name, std::string path, int buildIndex) {
  SceneData s;
  s.handle = nextSceneHandle++;
  s.name = std::move(name);
  s.path = std::move(path);
  s.buildIndex = buildIndex;
  scenes.push_back(std::move(s));
  return scenes.back();
}

// An unknown handle puts the object in the active scene, and the tree is then stamped with the
// handle of the scene really used. Adding the same root twice lists it twice.
void World::Impl::AddRoot(GameObject* object, int sceneHandle) {
  SceneData* s = FindScene(sceneHandle);
  if (!s) s = &ActiveSceneData();
  s->roots.push_back(object);
  SetSceneOfTree(object, s->handle);
}

// Finds the list through the object's own scene_, so call it before SetSceneOfTree gives the
// object a new scene; afterwards the wrong list would be searched and the old entry would stay.
void World::Impl::RemoveRoot(GameObject* object) {
  SceneData* s = FindScene(object->scene_);
  if (!s) return;
  auto it = std::find(s->roots.begin(), s->roots.end(), object);
  if (it != s->roots.end()) s->roots.erase(it);
}

void World::Impl::SetSceneOfTree(GameObject* object, int sceneHandle) {
  object->scene_ = sceneHandle;
  for (Transform* child : object->transform()->children()) SetSceneOfTree(child->gameObject(), sceneHandle);
}

void World::Impl::UnloadNow(int sceneHandle) {
  SceneData* s = FindScene(sceneHandle);
  if (!s || s == &survivors) return;
  // Works on a copy, because destroying a root may edit the scene's own list while the loop runs.
  std::vector<GameObject*> roots = s->roots;
  for (GameObject* root : roots) DestroyGameObjectNow(root);
  Scene scene(sceneHandle);
  // Handlers see the scene before it is dropped (its name is still readable).
  auto handlers = unloadedHandlers;
  for (auto& [id, handler] : handlers) {
    try {
      handler(scene);
    } catch (...) {
      LogCallbackError(nullptr, "sceneUnloaded", std::current_exception());
    }
  }
  // Erases by handle, since a handler may have changed scenes and left s pointing elsewhere.
  std::erase_if(scenes, [sceneHandle](const SceneData& d) { return d.handle == sceneHandle; });
  // With scenes 1, 2 and 3 loaded and 1 active, unloading 1 makes 2 active; with none left the
  // handle becomes 0.
  if (activeScene == sceneHandle) activeScene = scenes.empty() ? 0 : scenes.front().handle;
}

void World::Impl::RaiseLoaded(Scene scene, LoadSceneMode mode) {
  auto handlers = loadedHandlers;
  for (auto& [id, handler] : handlers) {
    try {
      handler(scene, mode);
    } catch (...) {
      LogCallbackError(nullptr, "sceneLoaded", std::current_exception());
    }
  }
}

// A file that can't be read or parsed, or JSON nested too deep, is logged and dropped here, while
// a wrong shape throws. That exception reaches the caller for an immediate load and is logged by
// RunPendingLoads for a queued one.
void World::Impl::LoadNow(PendingSceneLoad load) {
  nlohmann::json json;
  if (load.fromJson) {
    json = std::move(load.json);
    if (!JsonDepthWithin(json)) {
      Log::Error("Scene '" + load.name + "' couldn't be loaded: it is " + JsonDepthReason());
      return;
    }
  } else {
    std::ifstream in(load.path, std::ios::binary);
    if (!in) {
      Log::Error("Scene '" + load.name + "' couldn't be loaded: cannot read " + load.path);
      return;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
      json = ParseJson(text.str());
    } catch (const FormatError& e) {
      Log::Error("Scene '" + load.name + "' couldn't be loaded: " + load.path + " is " + e.what());
      return;
    }
  }
  if (!json.is_object() || !json.contains("objects")) {
    throw FormatError("Scene '" + load.name + "' must be an object with \"objects\"");
  }
  // Build first: a scene that fails to build leaves the loaded ones untouched.
  int handle = nextSceneHandle++;
  // The record goes into scenes before the build so that the new handle can already be found;
  // AddRoot would otherwise put objects under the active scene.
  SceneData pending;
  pending.handle = handle;
  pending.name = load.name;
  pending.path = load.path;
  pending.buildIndex = load.buildIndex;
  scenes.push_back(pending);
  std::vector<GameObject*> roots;
  try {
    roots = BuildObjects(json["objects"], handle, nullptr, "scene " + load.name);
  } catch (...) {
    std::erase_if(scenes, [handle](const SceneData& d) { return d.handle == handle; });
    throw;
  }
  if (load.mode == LoadSceneMode::Single) {
    // Handles are gathered first because UnloadNow erases from scenes, which would break a loop
    // over it.
    std::vector<int> old;
    for (auto& s : scenes) {
      if (s.handle != handle) old.push_back(s.handle);
    }
    for (int h : old) UnloadNow(h);
    // Set only after the unloads, so unloaded handlers may still see an old scene as active. An
    // Additive load leaves the active scene alone.
    activeScene = handle;
  }
  // The roots are refreshed after the old scenes are gone. A handler or an earlier root's refresh
  // may have destroyed a later root, hence the alive check.
  for (GameObject* root : roots) {
    if (root->alive()) RefreshHierarchyState(root);
  }
  RaiseLoaded(Scene(handle), load.mode);
}

void World::Impl::RunPendingLoads() {
  while (!pendingLoads.empty()) {
    PendingSceneLoad load = std::move(pendingLoads.front());
    // Taken off the queue before it runs, so a load that a handler queues meanwhile lands behind
    // the rest and is still handled by this loop.
    pendingLoads.erase(pendingLoads.begin());
    try {
      LoadNow(std::move(load));
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

// --- SceneManager ---------------------------------------------------------------------------

void SceneManager::SetSceneList(std::vector<std::filesystem::path> files) {
  List().files = std::move(files);
}
const std::vector<std::filesystem::path>& SceneManager::sceneList() {
  return List().files;
}
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(List().files.size());
}

namespace {

void Schedule(PendingSceneLoad load) {
  auto& w = W();
  if (w.inFrame) {
    w.pendingLoads.push_back(std::move(load));
  } else {
    w.LoadNow(std::move(load));
  }
}

}  // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const auto& files = List().files;
  for (size_t i = 0; i < files.size(); ++i) {
    // Either the bare stem or the full path string matches, and the first hit wins when two files
    // share a stem: "First" finds Scenes/First.json.
    if (files[i].stem().string() == name || files[i].string() == name) {
      LoadScene(static_cast<int>(i), mode);
      return;
    }
  }
  Log::Error("Scene '" + std::string(name) +
             "' couldn't be loaded because it has not been added to the game's scene list");
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const auto& files = List().files;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(files.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: there are " +
               std::to_string(files.size()) + " scenes");
    return;
  }
  PendingSceneLoad load;
  load.name = files[buildIndex].stem().string();
  load.path = files[buildIndex].string();
  load.buildIndex = buildIndex;
  load.mode = mode;
  Schedule(std::move(load));
}

void SceneManager::LoadSceneFromJson(nlohmann::json scene, std::string name, LoadSceneMode mode) {
  PendingSceneLoad load;
  load.fromJson = true;
  load.json = std::move(scene);
  load.name = std::move(name);
  load.mode = mode;
  Schedule(std::move(load));
}

// Runs at once even inside a frame, unlike a load. The survivors, an unknown handle and the only
// loaded scene are refused.
bool SceneManager::UnloadScene(Scene scene) {
  auto& w = W();
  SceneData* s = w.FindScene(scene.handle());
  if (!s || s == &w.survivors) return false;
  if (w.scenes.size() == 1) {
    Log::Warning("Unloading the last loaded scene " + s->name + " is not supported");
    return false;
  }
  w.UnloadNow(scene.handle());
  return true;
}

Scene SceneManager::GetActiveScene() {
  return Scene(W().activeScene);
}

bool SceneManager::SetActiveScene(Scene scene) {
  auto& w = W();
  SceneData* s = w.FindScene(scene.handle());
  if (!s || s == &w.survivors) return false;
  w.activeScene = s->handle;
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : W().scenes) {
    if (s.name == name) return Scene(s.handle);
  }
  return Scene();
}

int SceneManager::sceneCount() {
  return static_cast<int>(W().scenes.size());
}

Scene SceneManager::GetSceneAt(int index) {
  auto& scenes = W().scenes;
  if (index < 0 || index >= static_cast<int>(scenes.size())) {
    throw ArgumentError("Scene index out of range: " + std::to_string(index));
  }
  return Scene(scenes[index].handle);
}

int SceneManager::AddSceneLoaded(LoadedHandler handler) {
  auto& w = W();
  // Loaded and unloaded handlers draw ids from one counter, so an id passed to the wrong remove
  // function matches nothing.
  int id = w.nextHandlerId++;
  w.loadedHandlers.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
  std::erase_if(W().loadedHandlers, [id](const auto& p) { return p.first == id; });
}

int SceneManager::AddSceneUnloaded(UnloadedHandler handler) {
  auto& w = W();
  int id = w.nextHandlerId++;
  w.unloadedHandlers.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveSceneUnloaded(int id) {
  std::erase_if(W().unloadedHandlers, [id](const auto& p) { return p.first == id; });
}

}  // namespace Engine
