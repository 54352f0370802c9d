// Template::SceneObjectUtil: finds a scene object by name or path, also below inactive roots
// that the engine's own global find skips. Scripts, the guide overlay and the tree-task bases
// use it.
#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

namespace Template {

class SceneObjectUtil {
 public:
  // Scripts may build one; every operation is static.
  SceneObjectUtil() = default;

  // The engine's global find first (active objects only); failing that, a path without "/"
  // (or starting with it) names a root of the active scene, and a longer path is looked up
  // below the first root named by its part before the first "/", inactive objects included.
  static Engine::GameObject* FindSceneObject(std::string_view path);
  // The first root object of the active scene, active or not, whose name equals the text.
  static Engine::GameObject* FindRootSceneObject(std::string_view path);
};

}  // namespace Template
