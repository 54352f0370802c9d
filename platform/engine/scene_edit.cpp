/*
 * Opens a scene file as live objects, collects what a rewrite would lose, and writes the objects
 * back. The constructor parses the text, walks the JSON for unknown keys, then builds the objects
 * with a log hook in place that adds warnings and errors to the same list. Find and Save work on
 * the live objects and not on the JSON, so what the build skipped is absent from a saved file. The
 * objects belong to a scene in the current world, and the destructor unloads it there.
 */
#include "platform/engine/scene_edit.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_writer.h"
#include "platform/engine/transform.h"
#include "platform/engine/world_internal.h"

namespace Engine {

namespace {

void CheckKeys(const nlohmann::json& json, std::initializer_list<std::string_view> known,
               const std::string& where, std::vector<std::string>& problems) {
  // Values of another shape are left to the build, which decides whether they are errors.
  if (!json.is_object()) return;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      problems.push_back(where + ": the key \"" + it.key() + "\" is not part of the scene format");
  }
}

// Keys the loader passes over without a word; writing the scene back would drop them.
void CheckObject(const nlohmann::json& json, const std::string& where, std::vector<std::string>& problems) {
  if (!json.is_object()) return;
  CheckKeys(json, {"name", "active", "layer", "tag", "transform", "components", "children"}, where, problems);
  std::string path = where;
  if (json.contains("transform"))
    CheckKeys(json["transform"], {"position", "rotation", "scale"}, where, problems);
  if (json.contains("components") && json["components"].is_array()) {
    // Names inside "fields" are not checked here; ApplyFields warns about unknown ones and the
    // constructor's hook picks that up.
    for (const auto& c : json["components"]) CheckKeys(c, {"type", "enabled", "fields"}, where, problems);
  }
  if (json.contains("children") && json["children"].is_array()) {
    for (const auto& child : json["children"]) {
      std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                             ? child["name"].get<std::string>()
                             : "GameObject";
      CheckObject(child, where + "/" + name, problems);
    }
  }
}

}  // namespace

EditedScene::EditedScene(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_, std::ios::binary);
  // On some platforms a directory opens as a stream without an error, hence the second test.
  if (!in || std::filesystem::is_directory(file_)) throw IOError("Cannot read the scene " + file_.string());
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json json = ParseJson(text.str());
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
    throw FormatError("The scene " + file_.string() + " must be an object with \"objects\"");
  CheckKeys(json, {"objects"}, file_.string(), problems_);
  for (const auto& object : json["objects"]) {
    std::string name = object.is_object() && object.contains("name") && object["name"].is_string()
                           ? object["name"].get<std::string>()
                           : "GameObject";
    CheckObject(object, file_.string() + ": " + name, problems_);
  }

  // The world is untouched up to here, so the errors above need no undoing.
  auto& impl = World::Current().impl();
  SceneData& data = impl.NewScene(file_.stem().string(), file_.string(), -1);
  const int handle = data.handle;
  scene_ = Scene(handle);
  const int previousActive = impl.activeScene;
  impl.activeScene = handle;
  // The hook holds this, so it must be removed on both ways out; after a throw the object no
  // longer exists.
  int hook = Log::AddHook([this](const LogLine& line) {
    if (line.type != LogType::Log) problems_.push_back(line.text);
  });
  try {
    // The roots stay outside the hierarchy's activation: no Awake, OnEnable or Start.
    BuildObjects(json["objects"], handle, nullptr, "scene " + file_.stem().string());
  } catch (...) {
    Log::RemoveHook(hook);
    impl.UnloadNow(handle);
    if (impl.FindScene(previousActive)) impl.activeScene = previousActive;
    throw;
  }
  Log::RemoveHook(hook);
}

EditedScene::~EditedScene() {
  auto& impl = World::Current().impl();
  impl.UnloadNow(scene_.handle());
  impl.FreeGraveyard();
}

std::vector<GameObject*> EditedScene::roots() const {
  return scene_.GetRootGameObjects();
}

GameObject* EditedScene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  // "Car/Wheels/Left" gives head "Car" and tail "Wheels/Left"; "Car/" has an empty tail and finds
  // the root itself.
  std::string tail = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (GameObject* root : roots()) {
    if (root->name() != head) continue;
    Transform* t = tail.empty() ? root->transform() : root->transform()->Find(tail);
    // Roots may share a name; when this one lacks the tail, the next is tried.
    if (t) return t->gameObject();
  }
  return nullptr;
}

void EditedScene::Save() const {
  WriteSceneFile(file_, roots());
}

}  // namespace Engine
