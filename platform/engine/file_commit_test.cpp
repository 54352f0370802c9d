/*
 * Checks WriteFileWhole on real files in the test world's data folder: the order of flushes and
 * rename, the clean-up of a stale temporary file, and a rename that fails. The order is observed
 * through the sync hook, the outcome by reading the folder afterwards.
 */
#include "platform/engine/file_commit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FileCommitTest : public ::testing::Test {
 protected:
  // The hook outlives a test and may capture its local variables by reference, so it must be
  // cleared before the next test writes.
  void TearDown() override { SetFileSyncHook(nullptr); }
  TestWorld tw;
};

TEST_F(FileCommitTest, TheFileIsOnDiskBeforeTheRenameAndTheFolderAfterIt) {
  const auto target = tw.dataFolder() / "saves" / "a.dat";
  std::vector<std::string> steps;
  SetFileSyncHook([&](const std::filesystem::path& synced) {
    // The target does not exist at the start, so its presence at each flush shows whether the
    // rename has happened.
    steps.push_back(synced.filename().string() + (std::filesystem::exists(target) ? " after" : " before"));
  });
  WriteFileWhole(target, "one");
  EXPECT_EQ(steps, (std::vector<std::string>{"a.dat.tmp before", "saves after"}));
  EXPECT_EQ(Read(target), "one");
  EXPECT_FALSE(std::filesystem::exists(TemporaryFileFor(target)));
}

TEST_F(FileCommitTest, ATemporaryFileLeftByAKillIsRemovedAtTheNextWrite) {
  const auto target = tw.dataFolder() / "b.dat";
  WriteFileWhole(target, "old");
  // The unnamed stream closes at the end of this statement, so the leftover is complete before the
  // next write.
  std::ofstream(TemporaryFileFor(target)) << "half written";
  WriteFileWhole(target, "new");
  EXPECT_EQ(Read(target), "new");
  EXPECT_FALSE(std::filesystem::exists(TemporaryFileFor(target)));
}

TEST_F(FileCommitTest, AFailedRenameKeepsTheOldStateAndLeavesNoTemporary) {
  const auto target = tw.dataFolder() / "c.dat";
  std::filesystem::create_directories(target / "inside");  // a folder in the target's place
  EXPECT_THROW(WriteFileWhole(target, "x"), IOError);
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_FALSE(std::filesystem::exists(TemporaryFileFor(target)));
}

}  // namespace
}  // namespace Engine
