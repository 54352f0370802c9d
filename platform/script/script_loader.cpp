/*
 * Serves module texts from two sources: ids under the built-in prefix come from the embedded
 * table, others from files under root_. FileExists and ReadFile make the same split, and an
 * unknown built-in id never falls back to disk.
 */
#include "platform/script/script_loader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/errors.h"
#include "platform/script/script_builtins.h"

namespace Engine {

bool IsBuiltinScriptPath(std::string_view path) {
  // The strict comparison keeps the index of the '/' in range: "roadnest:" alone is false,
  // "roadnest:/" is true.
  return path.size() > kScriptModulePrefix.size() &&
         path.substr(0, kScriptModulePrefix.size()) == kScriptModulePrefix &&
         path[kScriptModulePrefix.size()] == '/';
}

const std::string* FindBuiltinScript(std::string_view path) {
  for (const auto& module : ScriptBuiltins::Modules()) {
    if (module.path == path) return &module.text;
  }
  return nullptr;
}

DefaultScriptLoader::DefaultScriptLoader(std::filesystem::path root) : root_(std::move(root)) {}

bool DefaultScriptLoader::FileExists(const std::string& path) {
  if (IsBuiltinScriptPath(path)) return FindBuiltinScript(path) != nullptr;
  std::error_code ec;
  // With ec passed, a file system error gives false instead of an exception.
  return std::filesystem::is_regular_file(root_ / path, ec);
}

std::string DefaultScriptLoader::ReadFile(const std::string& path, std::string& debugPath) {
  if (IsBuiltinScriptPath(path)) {
    debugPath = path;
    if (const std::string* text = FindBuiltinScript(path)) return *text;
    throw IOError("no built-in script module " + path);
  }
  std::filesystem::path file = root_ / path;
  // Set before the file is opened, so the caller has the name even when the read throws.
  debugPath = file.generic_string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOError("cannot read script module " + debugPath);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Engine
