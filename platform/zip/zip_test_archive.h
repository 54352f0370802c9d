// Test support: builds zip archives in memory with libzip, entry by entry, so tests can make
// the archives a server hands out (folders, backslash names, symbolic links, a name with a
// NUL byte patched in, truncated copies).
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::ZipTesting {

struct TestEntry {
  std::string name;
  std::string data;
  bool directory = false;
  bool symlink = false;
  // Store without compression (keeps the data findable in the bytes).
  bool stored = false;
};

inline std::vector<uint8_t> MakeZip(const std::vector<TestEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot make a test archive");
  zip_source_keep(target);
  for (const TestEntry& e : entries) {
    zip_int64_t index = 0;
    if (e.directory) {
      index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The buffer must live until zip_close: libzip copies it when freep is 1.
      void* copy = std::malloc(std::max<size_t>(e.data.size(), 1));
      std::copy(e.data.begin(), e.data.end(), static_cast<char*>(copy));
      zip_source_t* source = zip_source_buffer(archive, copy, e.data.size(), 1);
      index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) throw std::runtime_error("cannot add " + e.name + ": " + zip_strerror(archive));
    if (e.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (e.symlink) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot close the test archive");
  std::vector<uint8_t> bytes;
  zip_source_open(target);
  zip_source_seek(target, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  bytes.resize(static_cast<size_t>(size));
  zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  return bytes;
}

// Replaces every occurrence of `from` in the archive's bytes (names appear in the local header
// and the central directory) with `to` of the same length.
inline void PatchBytes(std::vector<uint8_t>& bytes, const std::string& from, const std::string& to) {
  if (from.size() != to.size()) throw std::runtime_error("patches keep the length");
  auto it = bytes.begin();
  while ((it = std::search(it, bytes.end(), from.begin(), from.end())) != bytes.end()) {
    std::copy(to.begin(), to.end(), it);
    it += static_cast<std::ptrdiff_t>(to.size());
  }
}

}  // namespace Engine::ZipTesting
