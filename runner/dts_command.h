// `roadnest dts [out-file]`: the TypeScript declaration file of every script binding the runner
// registers, printed or written to a file. game/host.d.ts is its committed copy.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Runner {

// The declaration file of a fresh registry filled by RegisterAllBindings.
std::string DeclarationFile();

// The words after "dts": none prints the file to `out`; one writes it whole to that path (a
// temporary file renamed over it). 0 on success, 1 when the file cannot be written, 2 on misuse.
int DtsMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Runner
