// Engine::Resources: the game's built-in assets, the files under <game>/Resources/, addressed
// by path without extension ("Prefab/Car", "typescript/bundle"). Text and JSON files load as
// TextAsset; "*.prefab" files (one object tree in the scene format) load as ObjectTemplate.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // Path under Resources/ without extension.
  const std::string& path() const { return path_; }
  // The file stem.
  std::string name() const;

 protected:
  explicit Asset(std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
};

class TextAsset final : public Asset {
 public:
  TextAsset(std::string path, std::string text) : Asset(std::move(path)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // Parses the text; FormatError when it is not JSON.
  nlohmann::json Json() const;

 private:
  std::string text_;
};

// An object template (prefab): one object tree in the scene format; Instantiate creates it.
class ObjectTemplate final : public Asset {
 public:
  // Checks the tree's shape; FormatError names what is wrong.
  ObjectTemplate(std::string path, nlohmann::json root);
  const nlohmann::json& root() const { return root_; }
  const std::string& rootName() const;

 private:
  nlohmann::json root_;
};

class Resources {
 public:
  // The folder that holds Resources/ (the game folder). The runner sets it from the
  // application's data path.
  static void SetRoot(std::filesystem::path gameFolder);
  static const std::filesystem::path& root();

  // nullptr when no file has that path (several extensions: the first by name). Results are
  // cached; a file that does not parse as a template raises FormatError.
  static std::shared_ptr<Asset> Load(std::string_view path);
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path));
  }
  // Every asset under the folder (recursive), sorted by path.
  static std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder);
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : LoadAll(folder)) {
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(typed));
    }
    return out;
  }
  // Files with this extension (".ttf") load through the factory from their path and bytes
  // instead of as text. Libraries of other asset kinds register theirs at start; a later
  // registration of the same extension replaces the earlier one.
  using Loader = std::function<std::shared_ptr<Asset>(std::string path, std::string bytes)>;
  static void RegisterLoader(std::string extension, Loader loader);

  // Drops the cache (files read again).
  static void UnloadUnusedAssets();
  // Forgets the root and the cache (the registered loaders stay); for tests.
  static void Reset();
};

}  // namespace Engine
