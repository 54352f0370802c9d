/*
 * Opens a zip archive over the caller's memory, lists its entries once in the constructor and then
 * hands out one stream for each Open call. Construction checks the archive's structure, looks for
 * NUL bytes in stored names, and fills entries_ in index order, so a position in entries_ is also
 * the libzip index that Open takes. Entry data is not read until a stream's Read, where damage to
 * the data surfaces. Streams read through the reader's archive handle, so use them while the
 * reader lives.
 */
#include "platform/zip/zip_reader.h"

#include <sys/stat.h>
#include <zip.h>

#include <utility>

#include "platform/engine/errors.h"
#include "platform/text/utf.h"

namespace Engine {

namespace {

// Consumes the error: the text is copied first because zip_error_fini releases the string that
// zip_error_strerror returned.
std::string ErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Reads a little-endian number by starting at its highest byte: 50 4b 05 06 gives 0x06054b50. The
// caller must ensure that at + size lies within b.
uint32_t Le(std::span<const uint8_t> b, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// libzip turns a NUL inside a stored name into a space, so "a\0../x" would pass as another
// name; the central directory's names are checked for NUL bytes here. Archives whose
// directory is in the zip64 form keep libzip's reading.
bool NameHoldsNul(std::span<const uint8_t> b) {
  // The end record of a zip takes at least 22 bytes, so shorter input cannot hold one.
  if (b.size() < 22) return false;
  size_t end = b.size() - 22;
  size_t stop = end > 65535 ? end - 65535 : 0;
  // Scans backwards for the end record, since a comment of up to 65535 bytes may follow it.
  // Testing before the decrement lets the unsigned index reach 0: for 100 bytes, at runs from 78
  // down to 0.
  for (size_t at = end + 1; at-- > stop;) {
    if (Le(b, at, 4) != 0x06054b50) continue;
    size_t count = Le(b, at + 10, 2);
    size_t offset = Le(b, at + 16, 4);
    for (size_t i = 0; i < count; ++i) {
      if (offset + 46 > b.size() || Le(b, offset, 4) != 0x02014b50) return false;
      size_t nameLength = Le(b, offset + 28, 2);
      size_t extra = Le(b, offset + 30, 2);
      size_t comment = Le(b, offset + 32, 2);
      if (offset + 46 + nameLength > b.size()) return false;
      for (size_t k = 0; k < nameLength; ++k) {
        if (b[offset + 46 + k] == 0) return true;
      }
      // The next directory header starts after the 46 fixed bytes and the three variable parts;
      // with a name of 4 and no extra or comment, that is 50 bytes on.
      offset += 46 + nameLength + extra + comment;
    }
    return false;
  }
  return false;
}

}  // namespace

ZipReader::ZipReader(std::span<const uint8_t> bytes) {
  // libzip reads no bytes as an empty archive; nothing at all is no archive.
  if (bytes.empty()) throw FormatError("The archive is empty");
  zip_error_t error;
  zip_error_init(&error);
  // The 0 for freep leaves ownership with the caller; libzip reads these bytes in place.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw FormatError("The archive cannot be read: " + ErrorText(&error));
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // A failed open leaves the source with us, while a successful one hands it to the archive.
    zip_source_free(source);
    throw FormatError("The archive is damaged: " + ErrorText(&error));
  }
  zip_error_fini(&error);
  // A constructor that throws never gets its destructor run, so the failure branches below discard
  // the archive themselves.
  archive_ = archive;
  if (NameHoldsNul(bytes)) {
    zip_discard(archive);
    archive_ = nullptr;
    throw FormatError("An entry name of the archive holds a NUL byte");
  }
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!raw || zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) {
      // The message belongs to the archive, so it is copied before the discard.
      std::string why = zip_strerror(archive);
      zip_discard(archive);
      archive_ = nullptr;
      throw FormatError("The archive's entry " + std::to_string(i) + " is damaged: " + why);
    }
    ZipEntry entry;
    // Names hold no NUL in the C form libzip gives; stat's name has the same bytes.
    entry.name = Text::SanitizeUtf8(raw);
    entry.isDirectory = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes) ==
            0 &&
        system == ZIP_OPSYS_UNIX) {
      // The Unix mode sits in the upper 16 bits: a link stored as (S_IFLNK | 0777) << 16 shifts
      // back and masks to S_IFLNK.
      entry.isSymlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    }
    entries_.push_back(std::move(entry));
  }
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(static_cast<zip_t*>(archive_));
}

ZipReader::EntryStream ZipReader::Open(size_t index) const {
  if (index >= entries_.size()) throw ArgumentError("No archive entry " + std::to_string(index));
  zip_file_t* file = zip_fopen_index(static_cast<zip_t*>(archive_), index, 0);
  if (!file) {
    throw FormatError("The archive entry " + entries_[index].name +
                      " cannot be read: " + zip_strerror(static_cast<zip_t*>(archive_)));
  }
  return EntryStream(file, entries_[index].name);
}

ZipReader::EntryStream::EntryStream(void* file, std::string name) : file_(file), name_(std::move(name)) {}

// The source is left with a null handle, so just one of the two streams closes the file.
ZipReader::EntryStream::EntryStream(EntryStream&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(std::move(other.name_)) {}

ZipReader::EntryStream::~EntryStream() {
  if (file_) zip_fclose(static_cast<zip_file_t*>(file_));
}

size_t ZipReader::EntryStream::Read(uint8_t* buffer, size_t size) {
  zip_int64_t n = zip_fread(static_cast<zip_file_t*>(file_), buffer, size);
  // Must be tested before the cast, which would turn -1 into a huge byte count.
  if (n < 0) {
    throw FormatError("The archive entry " + name_ +
                      " is damaged: " + zip_file_strerror(static_cast<zip_file_t*>(file_)));
  }
  return static_cast<size_t>(n);
}

}  // namespace Engine
