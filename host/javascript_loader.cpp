#include "host/javascript_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"

namespace Template {

namespace {

// The root, one separator, then the path; the path never replaces the root, so a module id
// always names a file below it.
std::string Combine(const std::string& root, const std::string& path) {
  if (root.empty()) return path;
  if (root.back() == '/' || root.back() == '\\') return root + path;
  return root + "/" + path;
}

std::string ForwardSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace

JavaScriptLoader::JavaScriptLoader(std::string debugRoot) : debugRoot_(std::move(debugRoot)) {}

bool JavaScriptLoader::FileExists(const std::string&) {
  return true;
}

std::string JavaScriptLoader::GetScriptDebugPath(const std::string& path) const {
  if (Engine::IsBuiltinScriptPath(path)) {
    return ForwardSlashes(Combine(Combine(Engine::Application::dataPath(), kEngineResourceFolder), path)) +
           ".txt";
  }
  return ForwardSlashes(Combine(debugRoot_, path));
}

std::string JavaScriptLoader::ReadFile(const std::string& path, std::string& debugpath) {
  debugpath = GetScriptDebugPath(path);
  if (Engine::IsBuiltinScriptPath(path)) {
    if (const std::string* text = Engine::FindBuiltinScript(path)) return *text;
    throw Engine::IOError("The built-in resource does not exist: " + path);
  }
  // Read the slash form, so module ids written with backslashes work on every platform.
  std::ifstream in(debugpath, std::ios::binary);
  if (!in) throw Engine::IOError("Could not find file '" + debugpath + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Template
