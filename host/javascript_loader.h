// Template::JavaScriptLoader: the script engine's loader for the hot-updated bundle and for the
// launcher. The engine's own modules (under its module prefix) come from the built-in text
// resources, every other module from a root folder on disk.
#pragma once

#include <string>

#include "platform/script/script_loader.h"

namespace Template {

class JavaScriptLoader : public Engine::ScriptLoader {
 public:
  // Folder under the application data path where a debugger finds the engine's own modules.
  static constexpr const char* kEngineResourceFolder = "Packages/roadnest.script/Resources";

  explicit JavaScriptLoader(std::string debugRoot);

  const std::string& debugRoot() const { return debugRoot_; }

  // True for every path: a module that does not exist is reported by ReadFile.
  bool FileExists(const std::string& path) override;
  // Sets debugpath, then returns the module's text; IOError for a module that is not there.
  std::string ReadFile(const std::string& path, std::string& debugpath) override;
  std::string GetScriptDebugPath(const std::string& path) const;
  void Close() {}

 private:
  std::string debugRoot_;
};

}  // namespace Template
