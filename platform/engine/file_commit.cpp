#include "platform/engine/file_commit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/errors.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

std::function<void(const fs::path&)>& SyncHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

void Synced(const fs::path& path) {
  if (SyncHook()) SyncHook()(path);
}

std::string Reason() {
  return std::strerror(errno);
}

// Opens, writes every byte and flushes the file to the disk; false with errno set on failure.
bool WriteAndSync(const fs::path& file, std::string_view content) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  if (::close(fd) != 0) return false;
  Synced(file);
  return true;
}

// Flushes the folder's entries, so the rename itself is on the disk.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems refuse to sync a folder; the rename is done either way.
  if (::fsync(fd) == 0) Synced(folder);
  ::close(fd);
}

}  // namespace

void SetFileSyncHook(std::function<void(const fs::path& synced)> hook) {
  SyncHook() = std::move(hook);
}

fs::path TemporaryFileFor(const fs::path& target) {
  fs::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

void WriteFileWhole(const fs::path& target, std::string_view content) {
  std::error_code ec;
  const fs::path folder = target.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) throw IOError("cannot create the folder of " + target.string() + ": " + ec.message());
  }
  const fs::path temporary = TemporaryFileFor(target);
  // A file left by a write that a kill interrupted: never part of the data.
  const fs::file_status left = fs::symlink_status(temporary, ec);
  if (fs::is_regular_file(left) || fs::is_symlink(left)) fs::remove(temporary, ec);
  if (!WriteAndSync(temporary, content)) {
    std::string reason = Reason();
    if (fs::is_regular_file(fs::symlink_status(temporary, ec))) fs::remove(temporary, ec);
    throw IOError("cannot write " + temporary.string() + ": " + reason);
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw IOError("cannot replace " + target.string() + ": " + ec.message());
  }
  SyncFolder(folder);
}

}  // namespace Engine
