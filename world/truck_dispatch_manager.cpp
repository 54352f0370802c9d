/*
 * Turns the scene's JSON route list into live references to path sets, and back. SetConfigsJson
 * only stores the JSON while the object is inactive; ResolveConfigs does the lookup, either from
 * Awake or at once when the object is already active. Bad routes and references are logged and
 * left out, so the rest of the list still loads.
 */
#include "world/truck_dispatch_manager.h"

#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace GameLogic {

namespace {

std::string PathOf(const Engine::Transform* t) {
  std::string path = t->name();
  // Prepends each ancestor up to the root, so "Set1" under "Paths" gives "Paths/Set1", the form
  // ResolveConfigs looks up.
  for (const Engine::Transform* p = t->parent(); p != nullptr; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

TruckDispatchManager* TruckDispatchManager::Instance() {
  if (TruckDispatchManager* current = instance_.Live()) return current;
  // A failed search leaves the cache empty, so the next call searches and logs again.
  instance_ = Engine::FindObjectOfType<TruckDispatchManager>();
  if (!instance_) Engine::Log::Info("Cannot find singleton instance of TruckDispatchManager in scene");
  return instance_.Get();
}

void TruckDispatchManager::SetConfigsJson(const nlohmann::json& json) {
  // Thrown before anything is stored, so routes already loaded stay as they were.
  if (!json.is_array())
    throw Engine::FormatError("TruckDispatchManager.configs must be an array: " + Engine::DescribeJson(json));
  pendingConfigs_ = json;
  // Paths resolve once the scene is placed; before Awake they wait.
  if (gameObject()->activeInHierarchy()) ResolveConfigs();
}

nlohmann::json TruckDispatchManager::ConfigsJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const Data& data : configs) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : data.list) {
      PathParent* parent = ref.Get();
      // An empty reference is written as null, which keeps the other entries in position.
      list.push_back(parent ? nlohmann::json{{"ref", PathOf(parent->transform())}} : nlohmann::json());
    }
    out.push_back({{"from", data.from}, {"to", data.to}, {"list", list}});
  }
  return out;
}

void TruckDispatchManager::Awake() {
  ResolveConfigs();
}

void TruckDispatchManager::ResolveConfigs() {
  if (pendingConfigs_.is_null()) return;
  nlohmann::json json = std::move(pendingConfigs_);
  // Consumed once: a later call without new JSON returns early and leaves configs untouched.
  pendingConfigs_ = nullptr;
  configs.clear();
  for (const auto& item : json) {
    if (!item.is_object()) {
      Engine::Log::Error("TruckDispatchManager: a route must be an object: " + Engine::DescribeJson(item));
      continue;
    }
    Data data;
    data.from = item.value("from", std::string());
    data.to = item.value("to", std::string());
    for (const auto& ref : item.value("list", nlohmann::json::array())) {
      // Accepts both {"ref": "Paths/Set1"} and the bare string "Paths/Set1"; other kinds become an
      // empty path and are reported below.
      std::string path = ref.is_object()   ? ref.value("ref", std::string())
                         : ref.is_string() ? ref.get<std::string>()
                                           : "";
      Engine::GameObject* object = path.empty() ? nullptr : Engine::GameObject::Find(path);
      PathParent* parent = object ? object->GetComponent<PathParent>() : nullptr;
      if (parent == nullptr) {
        Engine::Log::Error("TruckDispatchManager: no PathParent at \"" + path + "\" for route " + data.from +
                           " -> " + data.to);
        // Drops this reference only; the route is kept, even with an empty list.
        continue;
      }
      data.list.emplace_back(parent);
    }
    configs.push_back(std::move(data));
  }
}

}  // namespace GameLogic
