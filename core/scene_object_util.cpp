/*
 * Resolves a name or path with the engine's global find first and, when that gives nothing, by
 * walking down from the root objects of the active scene.
 */
#include "core/scene_object_util.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"

namespace Template {

Engine::GameObject* SceneObjectUtil::FindSceneObject(std::string_view path) {
  if (Engine::GameObject* found = Engine::GameObject::Find(path)) return found;
  size_t slash = path.find('/');
  if (slash == std::string_view::npos || slash == 0) return FindRootSceneObject(path);
  Engine::GameObject* root = FindRootSceneObject(path.substr(0, slash));
  if (root == nullptr) return nullptr;
  // For "Hidden/Lamp/Bulb" the root is "Hidden", and the whole remainder "Lamp/Bulb" goes to the
  // transform's lookup.
  Engine::Transform* child = root->transform()->Find(path.substr(slash + 1));
  return child != nullptr ? child->gameObject() : nullptr;
}

Engine::GameObject* SceneObjectUtil::FindRootSceneObject(std::string_view path) {
  Engine::Scene scene = Engine::SceneManager::GetActiveScene();
  if (!scene.IsValid()) return nullptr;
  for (Engine::GameObject* root : scene.GetRootGameObjects()) {
    // A root that is no longer alive is passed over, so it cannot hide a live one of the same
    // name.
    if (root != nullptr && root->alive() && root->name() == path) return root;
  }
  return nullptr;
}

}  // namespace Template
