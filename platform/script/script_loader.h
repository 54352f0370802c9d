// Where the script engine gets module texts from. The engine asks its loader for every
// module a script requires; the host's loaders (the hot-update loader, the launcher's) and
// the default one below implement this interface.
//
// Built-in modules: ids under the module prefix "roadnest:/" (for example
// "roadnest:/promise.js") name the engine's own modules, embedded in the binary. A module id
// that a script writes never resolves to that form (ids are relative paths without ':'), so
// no game module can shadow a built-in one, and a game folder named "roadnest" is an
// ordinary folder. FindBuiltinScript serves them to any loader that wants to hand them out.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Folder name under which the engine requests its built-in modules; ids start with it and "/".
inline constexpr std::string_view kScriptModulePrefix = "roadnest:";

// True for "roadnest:/..." ids.
bool IsBuiltinScriptPath(std::string_view path);
// The text of the built-in module at exactly that path ("roadnest:/promise.js"), or nullptr.
const std::string* FindBuiltinScript(std::string_view path);

class ScriptLoader {
 public:
  virtual ~ScriptLoader() = default;
  // Whether a module with this resolved id ("bundle.js", "ui/panel.js") exists.
  virtual bool FileExists(const std::string& path) = 0;
  // The module's text; debugPath receives the name its stack frames carry. Raises IOError
  // (or another host error) when the module cannot be read.
  virtual std::string ReadFile(const std::string& path, std::string& debugPath) = 0;
};

// Built-in modules from the binary, every other module from files under a root folder.
class DefaultScriptLoader : public ScriptLoader {
 public:
  explicit DefaultScriptLoader(std::filesystem::path root);

  bool FileExists(const std::string& path) override;
  std::string ReadFile(const std::string& path, std::string& debugPath) override;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace Engine
