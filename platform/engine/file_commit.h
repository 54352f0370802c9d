// Writing a file whole or not at all, so that it survives a kill or a power cut: the content
// goes to a temporary file beside the target, which is flushed to disk before it is renamed
// over the target, and the folder is flushed after the rename. A temporary file that an
// earlier, interrupted write left behind is removed first. Used by the preference store and
// the save files.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// The temporary file beside `target` that WriteFileWhole writes first (target + ".tmp").
std::filesystem::path TemporaryFileFor(const std::filesystem::path& target);

// Creates the target's folder when missing and writes `content` as described above. Raises
// Engine::IOError naming the step that failed; the previous file then stays as it was and no
// temporary file is left.
void WriteFileWhole(const std::filesystem::path& target, std::string_view content);

// Called with each path flushed to disk (the temporary file, then the folder), on the writing
// thread; null for none. For tests and tools that check the order of the steps.
void SetFileSyncHook(std::function<void(const std::filesystem::path& synced)> hook);

}  // namespace Engine
