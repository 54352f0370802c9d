/*
 * Edits one object of a scene file from the command line, by running its path tool or setting one
 * property, and writes the scene back. AuthorMain checks the shape of the words and turns
 * exceptions into exit code 1; Author does the work and relies on that check when it indexes the
 * words. Layer names, resource root and component registry are set up before the scene is opened.
 * Each refusal returns before Save, the only write here, so a refused edit stays in memory.
 */
#include "runner/author_command.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json_text.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_edit.h"
#include "runner/runner.h"
#include "world/path_helper.h"

namespace Runner {

namespace {

constexpr const char* kAuthorUsage =
    "usage: roadnest author <scene-file> <object-path> create-path\n"
    "       roadnest author <scene-file> <object-path> set <Property>=<value>\n"
    "       roadnest author <scene-file> <object-path> set <Type>.<Property>=<value>\n";

// The game folder a scene file belongs to: the nearest folder above it holding app.json.
std::optional<std::filesystem::path> GameFolderOf(const std::filesystem::path& scene) {
  // Made absolute first, because the parents of a relative path run out before they reach the
  // folders above the working directory.
  std::filesystem::path folder = std::filesystem::absolute(scene).parent_path();
  for (; !folder.empty(); folder = folder.parent_path()) {
    if (std::filesystem::is_regular_file(folder / "app.json")) return folder;
    // The parent of a root directory is the root itself, so without this test the loop would never
    // end when no app.json is found.
    if (folder == folder.parent_path()) break;
  }
  return std::nullopt;
}

// Walks arrays and objects recursively. Anything that is not a floating-point number, such as a
// string, an integer or null, counts as finite.
bool AllFinite(const nlohmann::json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_structured()) {
    for (const auto& item : value) {
      if (!AllFinite(item)) return false;
    }
  }
  return true;
}

// The text after "=" in the property's scene form: numbers and bools as written, everything
// else as JSON (a vector as [x, y, z]).
nlohmann::json ParseValue(const Engine::FieldInfo& property, const std::string& text) {
  using Engine::FieldKind;
  switch (property.kind) {
    case FieldKind::Bool:
      if (text == "true") return true;
      if (text == "false") return false;
      throw Engine::FormatError("Expected true or false for " + property.name + ": " + text);
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Double: {
      // All three numeric kinds are read as a double first, so 3.0 is accepted for an Int property
      // and becomes 3, while 2.5 is refused further down.
      double value = 0.0;
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, value);
      // from_chars stops at the first character it cannot use and still reports success, so ptr !=
      // end is what rejects 3x.
      if (text.empty() || ec != std::errc() || ptr != end)
        throw Engine::FormatError("Expected a number for " + property.name + ": " + text);
      // from_chars accepts the words inf and nan without an error, so they need a check of their
      // own.
      if (!std::isfinite(value))
        throw Engine::FormatError("The value of " + property.name + " is not finite: " + text);
      if (property.kind == FieldKind::Int) {
        if (value != std::floor(value))
          throw Engine::FormatError("Expected a whole number for " + property.name + ": " + text);
        return static_cast<int64_t>(value);
      }
      // 1e300 is a finite double but too large for a float, so a Float property is also tested in
      // its own precision.
      if (property.kind == FieldKind::Float && !std::isfinite(static_cast<float>(value)))
        throw Engine::FormatError("The value of " + property.name +
                                  " is not finite in single precision: " + text);
      return value;
    }
    case FieldKind::String:
      return text;
    default: {
      nlohmann::json value = Engine::ParseJson(text);
      if (!AllFinite(value))
        throw Engine::FormatError("The value of " + property.name + " is not finite: " + text);
      return value;
    }
  }
}

int Fail(std::ostream& err, const std::string& why) {
  err << why << "\n";
  return 1;
}

int Author(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::filesystem::path file = args[0];
  const std::string& objectPath = args[1];
  const std::string& verb = args[2];

  // With no app.json above the scene this block is skipped, and the edit goes on without the
  // game's layer names and resource root.
  if (auto game = GameFolderOf(file)) {
    // Only the layer names matter here; the data folder is never used.
    const auto facts = Engine::Application::LoadFacts(*game, std::filesystem::temp_directory_path());
    const auto& layers = facts.layers;
    Engine::LayerMask::SetLayerNames(std::vector<std::string>(layers.begin(), layers.end()));
    Engine::Resources::SetRoot(*game);
  }
  RegisterAllComponents(Engine::ComponentRegistry::Instance());

  Engine::EditedScene scene(file);
  if (!scene.clean()) {
    err << "The scene " << file.string() << " did not load cleanly; writing it back would lose:\n";
    for (const auto& problem : scene.problems()) err << "  " << problem << "\n";
    return 1;
  }
  Engine::GameObject* object = scene.Find(objectPath);
  if (!object) return Fail(err, "No object \"" + objectPath + "\" in " + file.string());

  if (verb == "create-path") {
    auto* tool = object->GetComponent<PathHelper>();
    if (!tool) return Fail(err, "\"" + objectPath + "\" has no PathHelper");
    if (!tool->Create()) return Fail(err, "The path was not created; " + file.string() + " is unchanged");
  } else {
    const std::string& assignment = args[3];
    // Splits at the first equals sign, so the value may contain more of them: Title=a=b gives
    // Title and a=b. An empty value passes here and is left to ParseValue.
    size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) return Fail(err, "Expected NAME=VALUE: " + assignment);
    std::string name = assignment.substr(0, equals);
    std::string valueText = assignment.substr(equals + 1);
    std::string typeName;
    // The last dot divides type from property, because type names can contain dots themselves:
    // Engine.BezierPath.x gives Engine.BezierPath and x.
    if (size_t dot = name.rfind('.'); dot != std::string::npos) {
      typeName = name.substr(0, dot);
      name = name.substr(dot + 1);
    }
    Engine::Component* target = nullptr;
    const Engine::FieldInfo* property = nullptr;
    if (!typeName.empty()) {
      target = object->GetComponent(typeName);
      if (!target) return Fail(err, "\"" + objectPath + "\" has no component " + typeName);
      property = target->type().FindProperty(name);
    } else {
      // Without a type name the first component that has the property wins, so a later one with
      // the same property can only be reached by naming its type. The assignment in the condition
      // leaves property null when none matches.
      for (Engine::Component* c : object->components()) {
        if ((property = c->type().FindProperty(name))) {
          target = c;
          break;
        }
      }
    }
    // A property without a setter is refused just like an unknown name.
    if (!property || !property->set) {
      return Fail(
          err, "No property \"" + name + "\" on " + (typeName.empty() ? "\"" + objectPath + "\"" : typeName));
    }
    nlohmann::json value;
    try {
      value = ParseValue(*property, valueText);
    } catch (const Engine::HostError& e) {
      return Fail(err, e.what());
    }
    property->set(*target, value);
    // Reads the value back through the getter, so the line shows what the component holds after
    // its setter ran, not the text that was typed.
    out << target->type().name << "." << property->name << " = " << property->get(*target).dump() << "\n";
  }
  // Saved before the success line is printed, so a Save that throws reports only the error.
  scene.Save();
  out << "wrote " << file.string() << "\n";
  return 0;
}

}  // namespace

int AuthorMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Ties the word count to the verb, which is what lets Author read args[3] for set without
  // checking.
  bool createPath = args.size() == 3 && args[2] == "create-path";
  bool set = args.size() == 4 && args[2] == "set";
  if (!createPath && !set) {
    err << kAuthorUsage;
    return 2;
  }
  int code = 1;
  try {
    code = Author(args, out, err);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    code = 1;
  }
  return code;
}

}  // namespace Runner
