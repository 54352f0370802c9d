// Engine::ZipReader: reads a zip archive held in memory (libzip over a buffer): the entries
// in archive order with their raw names read as UTF-8, folder entries marked, and each
// entry's bytes in chunks. A damaged archive or entry raises FormatError. The hot update
// unpacks downloaded bundles with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct ZipEntry {
  // The stored name, undecoded, read as UTF-8 (invalid sequences become U+FFFD).
  std::string name;
  // A name ending in "/" or "\".
  bool isDirectory = false;
  // Marked as a symbolic link by a Unix archiver; its data is the link's target text.
  bool isSymlink = false;
  uint64_t size = 0;
};

class ZipReader {
 public:
  // The bytes must outlive the reader. FormatError when they are no readable archive.
  explicit ZipReader(std::span<const uint8_t> bytes);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // One entry's bytes, read in order.
  class EntryStream {
   public:
    ~EntryStream();
    EntryStream(EntryStream&&) noexcept;
    EntryStream(const EntryStream&) = delete;
    EntryStream& operator=(const EntryStream&) = delete;
    // Up to size bytes into buffer; 0 at the end. FormatError when the data is damaged
    // (a wrong checksum shows at the end).
    size_t Read(uint8_t* buffer, size_t size);

   private:
    friend class ZipReader;
    EntryStream(void* file, std::string name);
    void* file_;
    std::string name_;
  };
  EntryStream Open(size_t index) const;

 private:
  void* archive_ = nullptr;
  std::vector<ZipEntry> entries_;
};

}  // namespace Engine
