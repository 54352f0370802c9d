/*
 * Checks the reader against archives built in memory by MakeZip, some then altered with
 * PatchBytes. The tests separate two moments of failure: structural damage and NUL names throw
 * from the constructor, while altered entry data throws when the entry is read.
 */
#include "platform/zip/zip_reader.h"

#include <gtest/gtest.h>

#include "platform/engine/errors.h"
#include "platform/zip/zip_test_archive.h"

namespace Engine {
namespace {

using ZipTesting::MakeZip;

// The small default chunk makes an 11-byte entry need at least two reads, so the loop to the final
// 0 is exercised.
std::string ReadAll(const ZipReader& reader, size_t index, size_t chunk = 7) {
  auto stream = reader.Open(index);
  std::string out;
  std::vector<uint8_t> buffer(chunk);
  while (size_t n = stream.Read(buffer.data(), buffer.size())) out.append(buffer.begin(), buffer.begin() + n);
  return out;
}

TEST(ZipReader, EntriesInArchiveOrderWithRawNamesAndFolders) {
  auto bytes = MakeZip({{"z/", "", true},
                        {"z/b.js", "second"},
                        {"a\\c.js", std::string(5000, 'x')},
                        {"数据.txt", "数"},
                        {"link", "target", false, true}});
  ZipReader reader(bytes);
  const auto& entries = reader.entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "z/");
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_EQ(entries[1].name, "z/b.js");
  EXPECT_FALSE(entries[1].isDirectory);
  EXPECT_EQ(entries[2].name, "a\\c.js");
  EXPECT_EQ(entries[2].size, 5000u);
  EXPECT_EQ(entries[3].name, "数据.txt");
  EXPECT_TRUE(entries[4].isSymlink);
  EXPECT_FALSE(entries[1].isSymlink);
  EXPECT_EQ(ReadAll(reader, 1), "second");
  EXPECT_EQ(ReadAll(reader, 2, 2048), std::string(5000, 'x'));
  EXPECT_EQ(ReadAll(reader, 3), "数");
  EXPECT_EQ(ReadAll(reader, 4), "target");
}

TEST(ZipReader, DamagedArchivesRaiseFormatError) {
  auto bytes = MakeZip({{"bundle.js", std::string(4000, 'q')}, {"b.js", "b"}});
  // Half of the bytes lack the end record at the tail, which libzip needs to open the archive.
  std::vector<uint8_t> truncated(bytes.begin(),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  EXPECT_THROW(ZipReader{truncated}, FormatError);
  std::vector<uint8_t> notZip = {'n', 'o', 't', ' ', 'z', 'i', 'p'};
  EXPECT_THROW(ZipReader{notZip}, FormatError);
  std::vector<uint8_t> empty;
  EXPECT_THROW(ZipReader{empty}, FormatError);

  // A changed byte of stored data shows as a wrong checksum when the entry is read.
  auto stored = MakeZip({{"a.js", "hello world", false, false, true}});
  // The equal length keeps sizes and offsets valid and the entry is stored uncompressed, so only
  // the checksum disagrees: construction succeeds and ReadAll throws.
  ZipTesting::PatchBytes(stored, "hello", "jello");
  ZipReader reader(stored);
  EXPECT_THROW(ReadAll(reader, 0), FormatError);
}

TEST(ZipReader, NameWithNulIsRefused) {
  // The X holds the NUL's place, because MakeZip passes names as C strings and a real NUL would
  // cut the name short.
  auto bytes = MakeZip({{"ok.js", "y"}, {"aX../b.js", "x"}});
  // The explicit length of 4 keeps the bytes after the NUL in the string.
  ZipTesting::PatchBytes(bytes, "aX..", std::string("a\0..", 4));
  EXPECT_THROW(ZipReader{bytes}, FormatError);
}

}  // namespace
}  // namespace Engine
