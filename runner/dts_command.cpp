/*
 * Fills a script registry and the component registry, has the declaration writer turn both into
 * TypeScript text, and prints that text or puts it in a file. The whole text exists in memory
 * before an output is opened. A file target is replaced by a rename, so a write that fails leaves
 * the old file as it was.
 */
#include "runner/dts_command.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/component_registry.h"
#include "platform/script/script_declarations.h"
#include "platform/script/script_registry.h"
#include "runner/runner.h"

namespace Runner {

std::string DeclarationFile() {
  Engine::ScriptRegistry registry;
  RegisterAllBindings(registry);
  Engine::ComponentRegistry& components = Engine::ComponentRegistry::Instance();
  RegisterAllComponents(components);
  Engine::Script::DeclarationOptions options;
  for (const Engine::ComponentType* type : components.Types()) options.componentTypes.push_back(type->name);
  return Engine::Script::Declarations(registry, options);
}

int DtsMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 1 || (!args.empty() && !args[0].empty() && args[0][0] == '-')) {
    err << "usage: roadnest dts [out-file]\n";
    return 2;
  }
  const std::string text = DeclarationFile();
  if (args.empty()) {
    out << text;
    return 0;
  }
  const std::filesystem::path target(args[0]);
  std::filesystem::path temp = target;
  temp += ".tmp";
  std::error_code ec;
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, as on a full disk.
    file.close();
    if (!file) {
      err << "cannot write " << temp.string() << "\n";
      std::filesystem::remove(temp, ec);
      return 1;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    // The message is read from ec first, because the remove below overwrites it.
    err << "cannot replace " << target.string() << ": " << ec.message() << "\n";
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}

}  // namespace Runner
