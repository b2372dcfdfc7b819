#include "platform/drive_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_util.h"

namespace pf::platform {
namespace {

TEST(DriveTableTest, ResolvesDosPathsToHostPaths) {
  testing::ScopedTempDir dir;
  std::filesystem::create_directories(dir.path() + "/data/sub");
  DriveTable drives;
  drives.mount('d', dir.path() + "/data/");
  struct Case {
    const char* dosPath;
    std::string hostPath;
  } cases[] = {
      {"C:\\a\\b", "/a/b"},
      {"c:\\CHARTS\\IBM    .PRN", "/CHARTS/IBM.PRN"},
      {"IBM    .PRN", "IBM.PRN"},
      {"NAME.   ", "NAME"},
      {"\\x\\.\\y", "/x/y"},
      {"D:\\sub\\..\\..\\..\\F.DAT", dir.path() + "/data/F.DAT"},  // ".." stops at the root
      {"D:F.DAT", dir.path() + "/data/F.DAT"},
      {"C:\\..\\etc", "/etc"},
      {"..\\up", "../up"},
  };
  for (const auto& c : cases) {
    std::string host;
    EXPECT_EQ(drives.resolve(c.dosPath, host), kNoError) << c.dosPath;
    EXPECT_EQ(host, c.hostPath) << c.dosPath;
  }
}

TEST(DriveTableTest, RefusesUnreadyDrivesAndBadNames) {
  DriveTable drives;
  drives.mount('E', "/nonexistent/pf-drive");
  struct Case {
    const char* dosPath;
    ErrorNumber error;
  } cases[] = {
      {"Q:\\X.DAT", kDiskNotReady},  // not mapped
      {"E:\\X.DAT", kDiskNotReady},  // mapped, directory missing
      {"a/b.DAT", kBadFileName},    {"BAD\x01.DAT", kBadFileName},
      {"C:\\...", kBadFileName},    {"   ", kBadFileName},
  };
  for (const auto& c : cases) {
    std::string host;
    EXPECT_EQ(drives.resolve(c.dosPath, host), c.error) << c.dosPath;
  }
}

TEST(DriveTableTest, ReadsMountLinesAndReportsTheBadOnes) {
  DriveTable drives;
  std::string problems;
  drives.readMounts(
      "# drives\n\nmount A /media/floppy\nmount g: /srv/g\nmount H relative\n"
      "attach B /x\nmount 7 /x\n",
      problems);
  EXPECT_EQ(drives.hostDirectory('a'), "/media/floppy");
  EXPECT_EQ(drives.hostDirectory('G'), "/srv/g");
  EXPECT_FALSE(drives.hostDirectory('H'));
  EXPECT_EQ(drives.logicalDriveCount(), 7);
  EXPECT_NE(problems.find("line 5"), std::string::npos);
  EXPECT_NE(problems.find("line 6"), std::string::npos);
  EXPECT_NE(problems.find("line 7"), std::string::npos);
  EXPECT_EQ(problems.find("line 3"), std::string::npos);
}

TEST(DriveTableTest, CurrentDirectoryOfTheCurrentDriveIsTheHosts) {
  testing::ScopedTempDir dir;
  DriveTable drives;
  std::string directory;
  ASSERT_EQ(drives.currentDirectory('C', directory), kNoError);
  EXPECT_EQ("C:\\" + directory, testing::dosPathOf(std::filesystem::current_path().string()));
  EXPECT_EQ(drives.currentDirectory('Q', directory), kDiskNotReady);
}

}  // namespace
}  // namespace pf::platform
