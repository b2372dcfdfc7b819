#include "platform/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/platform_test_util.h"

namespace pf::platform {
namespace {

// Only a regular file is read, at most the bytes asked for; a FIFO, a
// directory and an endless device are refused without waiting or reading.
TEST(HostFilesTest, ReadsTheStartOfRegularFilesOnly) {
  testing::ScopedTempDir dir;
  dir.writeFile("SHORT", "abc");
  ASSERT_EQ(::mkfifo("PIPE", 0644), 0);
  ASSERT_EQ(::mkdir("DIR", 0755), 0);
  struct Case {
    std::string path;
    std::size_t maximum;
    FileRead outcome;
    std::string bytes;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"SHORT", 3, FileRead::kRead, "abc", true},
      {"SHORT", 2, FileRead::kRead, "ab", false},
      {"SHORT", static_cast<std::size_t>(-1), FileRead::kRead, "abc", true},
      {"PIPE", 10, FileRead::kNotRegularFile, "", false},
      {"DIR", 10, FileRead::kNotRegularFile, "", false},
      {"/dev/zero", 10, FileRead::kNotRegularFile, "", false},
      {"NONE", 10, FileRead::kFailed, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.maximum));
    std::string bytes = "old";
    bool whole = !c.whole;
    EXPECT_EQ(readRegularFile(c.path, c.maximum, bytes, whole), c.outcome);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(whole, c.whole);
  }
  std::string bytes;
  bool whole = false;
  EXPECT_EQ(readRegularFile("NONE", 1, bytes, whole), FileRead::kFailed);
  EXPECT_EQ(errno, ENOENT);
}

// A replaced file keeps its mode; a symbolic link of the name is replaced
// and its target left alone; a failure leaves nothing behind.
TEST(HostFilesTest, ReplacesWholeKeepingModeNeverThroughALink) {
  testing::ScopedTempDir dir;
  dir.writeFile("CONFIG.DAT", "old");
  ASSERT_EQ(::chmod("CONFIG.DAT", 0640), 0);
  EXPECT_EQ(replaceFile("CONFIG.DAT", "new"), 0);
  EXPECT_EQ(dir.readFile("CONFIG.DAT"), "new");
  struct stat info;
  ASSERT_EQ(::stat("CONFIG.DAT", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  dir.writeFile("TARGET", "keep");
  ASSERT_EQ(::symlink("TARGET", "LINK.SCR"), 0);
  EXPECT_EQ(replaceFile("LINK.SCR", "image"), 0);
  EXPECT_EQ(dir.readFile("TARGET"), "keep");
  EXPECT_EQ(dir.readFile("LINK.SCR"), "image");
  EXPECT_FALSE(std::filesystem::is_symlink("LINK.SCR"));

  ASSERT_EQ(::mkdir("DIR", 0755), 0);
  EXPECT_EQ(replaceFile("DIR", "x"), EISDIR);
  EXPECT_EQ(replaceFile("NODIR/FILE", "x"), ENOENT);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 4);
}

// A new file is made only where nothing is, never through a link.
TEST(HostFilesTest, CreatesOnlyWhereNothingIs) {
  testing::ScopedTempDir dir;
  EXPECT_EQ(createFile("CONFIG.DAT", "new"), 0);
  EXPECT_EQ(dir.readFile("CONFIG.DAT"), "new");
  dir.writeFile("TARGET", "keep");
  ASSERT_EQ(::symlink("TARGET", "LINK.SCR"), 0);
  ASSERT_EQ(::symlink("MISSING", "DANGLING.SCR"), 0);
  ASSERT_EQ(::mkdir("DIR", 0755), 0);
  for (const char* name : {"CONFIG.DAT", "LINK.SCR", "DANGLING.SCR", "DIR"}) {
    EXPECT_EQ(createFile(name, "x"), EEXIST) << name;
  }
  EXPECT_EQ(dir.readFile("CONFIG.DAT"), "new");
  EXPECT_EQ(dir.readFile("TARGET"), "keep");
  EXPECT_FALSE(dir.exists("MISSING"));
  EXPECT_EQ(createFile("NODIR/FILE", "x"), ENOENT);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 5);
}

}  // namespace
}  // namespace pf::platform
