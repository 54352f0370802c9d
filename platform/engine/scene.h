// Engine::Scene: a value handle of a loaded scene (name, path, root objects). Scene files are
// JSON (docs/scene-format.md); SceneManager loads and unloads them.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  // False for the default value and for a scene that has been unloaded.
  bool IsValid() const;
  bool isLoaded() const { return IsValid(); }
  // The file stem ("Main"); "DontDestroyOnLoad" for the survivors' scene.
  const std::string& name() const;
  const std::string& path() const;
  // Position in the game's scene list; -1 for scenes from elsewhere.
  int buildIndex() const;
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;

  bool operator==(const Scene&) const = default;

 private:
  int handle_ = 0;
};

}  // namespace Engine
