// Engine::SceneManager: loads the game's scenes by name or index, keeps the active scene and
// raises the scene-loaded event that scripts and the cloud save listen to.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene.h"

namespace Engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  using LoadedHandler = std::function<void(Scene, LoadSceneMode)>;
  using UnloadedHandler = std::function<void(Scene)>;

  // The game's scene list (files, in order; a scene's name is its file stem). The runner sets
  // it from app.json.
  static void SetSceneList(std::vector<std::filesystem::path> files);
  static const std::vector<std::filesystem::path>& sceneList();
  static int sceneCountInBuildSettings();

  // Inside a frame the load happens at the end of that frame (after the deferred destroys);
  // outside a frame at once. Single mode first unloads every scene (objects marked to survive
  // scene loads stay). An unknown name or a file that does not parse logs an error and
  // changes nothing.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads a scene from JSON under the given name (tests, tools); same timing as LoadScene.
  // Malformed scene JSON raises FormatError when loaded at once.
  static void LoadSceneFromJson(nlohmann::json scene, std::string name,
                                LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects and drops it; false for an invalid scene.
  static bool UnloadScene(Scene scene);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene GetSceneAt(int index);

  // Raised after the scene's objects ran Awake and OnEnable, before their Start.
  static int AddSceneLoaded(LoadedHandler handler);
  static void RemoveSceneLoaded(int id);
  static int AddSceneUnloaded(UnloadedHandler handler);
  static void RemoveSceneUnloaded(int id);
};

}  // namespace Engine
