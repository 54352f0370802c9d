// The boot's swap of a downloaded bundle: before the boot picks its bundle, a complete
// "typescript.staged" whose bundle.js has the stored MD5 replaces "typescript" by renames
// only, and a swap that a kill interrupted is completed or undone. The boot then checks and
// falls back as before.
#pragma once

#include <filesystem>
#include <string>

namespace Template {

// Under persistentData: "typescript.staged" with bundle.js of digest expectedMd5 (case-blind)
// becomes "typescript" (the old one goes through "typescript.old" and is removed); a staged
// folder with another digest is removed with an error line. A "typescript.old" is removed
// when "typescript" exists, else renamed back. Errors are logged, never raised.
void InstallStagedBundle(const std::filesystem::path& persistentData, const std::string& expectedMd5);

}  // namespace Template
