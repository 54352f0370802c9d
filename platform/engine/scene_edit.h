// Engine::EditedScene: a scene file opened for editing, as the authoring tools need it without a
// scene editor: its objects, components and fields are built as a load builds them, but no
// callback of any component runs (no Awake, OnEnable or Start), so loading never starts the
// game's work. Tools change the objects, then Save writes the file back (scene_writer.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/scene.h"

namespace Engine {

class GameObject;

class EditedScene {
 public:
  // Reads and builds the file into a scene of its own, made the active one so that objects
  // the tools create land in it. Raises IOError when the file cannot be read and FormatError
  // when it does not parse or is not a scene ({"objects": [...]}).
  explicit EditedScene(std::filesystem::path file);
  // Unloads the scene (no callbacks ran, so none run now).
  ~EditedScene();
  EditedScene(const EditedScene&) = delete;
  EditedScene& operator=(const EditedScene&) = delete;

  Scene scene() const { return scene_; }
  std::vector<GameObject*> roots() const;
  // The object at "Root/Child/..." (inactive ones too), or null.
  GameObject* Find(const std::string& path) const;

  // What the file holds that writing it back would lose or change: every warning and error
  // the load logged (an unknown component type or field, a value that did not parse, a
  // reference that found nothing) and keys the scene format does not know.
  const std::vector<std::string>& problems() const { return problems_; }
  bool clean() const { return problems_.empty(); }

  // Writes the objects back to the file opened (WriteSceneFile); raises FormatError or
  // IOError, leaving the file as it was.
  void Save() const;

 private:
  std::filesystem::path file_;
  Scene scene_;
  std::vector<std::string> problems_;
};

}  // namespace Engine
