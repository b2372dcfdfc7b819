/*
 * Tests DriveTable, which turns DOS paths into host paths through mounted drive letters. The first
 * test runs a table of paths through resolve() and checks the host path it yields. The others
 * cover how resolve() refuses unready drives, bad names and host paths over kMaxHostPath, and how
 * readMounts() parses mount text and reports each bad line. The last two cover fromSetting(),
 * which loads the file named by PFSUITE_DRIVES up to kMaxSettingBytes, and currentDirectory().
 * Tests that need real directories create them under a ScopedTempDir, because a mount whose
 * directory is missing resolves as kDiskNotReady.
 */
#include "platform/drive_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/platform_test_util.h"

namespace pf::platform {
namespace {

// The cases show several rules. Drive letters match in either case. Blanks before the extension
// are dropped, and so is a trailing dot. "." is removed. ".." never climbs above a drive's root.
// C: is the host's root, while a path with no drive stays relative.
TEST(DriveTableTest, ResolvesDosPathsToHostPaths) {
  testing::ScopedTempDir dir;
  std::filesystem::create_directories(dir.path() + "/data/sub");
  DriveTable drives;
  // The trailing slash of the mount directory yields no doubled slash: "D:F.DAT" resolves to
  // ".../data/F.DAT".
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
      // "/" separates names as "\" does, in any mix; doubled ones count once.
      {"/home/ann/charts\\IBM    .PRN", "/home/ann/charts/IBM.PRN"},
      {"C:/home//ann\\charts/", "/home/ann/charts"},
      {"a/b.DAT", "a/b.DAT"},
      {"D:/sub/../../../etc/F.DAT", dir.path() + "/data/etc/F.DAT"},  // still within D:
      {"D:sub//F.DAT", dir.path() + "/data/sub/F.DAT"},
      {"C:/./x/../y", "/y"},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    std::string host;
    // resolve() returns the error number and fills `host` only as its result; the path is streamed
    // so a failure names its case.
    EXPECT_EQ(drives.resolve(c.dosPath, host), kNoError) << c.dosPath;
    EXPECT_EQ(host, c.hostPath) << c.dosPath;
  }
}

TEST(DriveTableTest, RefusesUnreadyDrivesAndBadNames) {
  DriveTable drives;
  // A mapped drive whose directory does not exist is refused just as an unmapped one is, with
  // kDiskNotReady.
  drives.mount('E', "/nonexistent/pf-drive");
  struct Case {
    const char* dosPath;
    ErrorNumber error;
  } cases[] = {
      {"Q:\\X.DAT", kDiskNotReady},  // not mapped
      {"E:\\X.DAT", kDiskNotReady},  // mapped, directory missing
      {"BAD\x01.DAT", kBadFileName}, {"C:\\...", kBadFileName},
      {"   ", kBadFileName},         {"/home/ann/BAD\x1b.DAT", kBadFileName},
  };
  for (const auto& c : cases) {
    std::string host;
    EXPECT_EQ(drives.resolve(c.dosPath, host), c.error) << c.dosPath;
  }
  // A host path longer than the host takes is refused, never cut; ".."
  // that brings it back within the bound is fine.
  const std::string longName = "/" + std::string(200, 'n');
  // `longest` collects 201-byte "/nnn..." segments while the next still fits, e.g. 20 segments
  // (4020 bytes) under a bound of 4095.
  std::string longest;
  while (longest.size() + longName.size() <= DriveTable::kMaxHostPath) longest += longName;
  std::string host;
  // The second string goes one segment past the bound before ".." takes it back, so the length is
  // checked on the resolved path, not on the raw text.
  for (const std::string& fits : {longest, longest + longName + "/.."}) {
    EXPECT_EQ(drives.resolve(fits, host), kNoError);
    EXPECT_EQ(host, longest);
  }
  // One segment more exceeds kMaxHostPath, and resolve() fails with kBadFileName rather than
  // returning a shortened path.
  EXPECT_EQ(drives.resolve(longest + longName, host), kBadFileName);
}

TEST(DriveTableTest, ReadsMountLinesAndReportsTheBadOnes) {
  DriveTable drives;
  std::string problems;
  drives.readMounts(
      "# drives\n\nmount A /media/floppy\nmount g: /srv/g \r\nmount H relative\n"
      "attach B /x\nmount 7 /x\nmount C /srv/dos\nmount c: /\nmount D /\x1b[2J" +
          std::string(5000, 'd') + "\n" + std::string("mount J /tmp\0hidden\n", 20),
      "drives.txt", problems);
  EXPECT_EQ(drives.hostDirectory('a'), "/media/floppy");
  EXPECT_EQ(drives.hostDirectory('G'), "/srv/g");
  EXPECT_FALSE(drives.hostDirectory('H'));
  EXPECT_FALSE(drives.hostDirectory('D'));
  EXPECT_FALSE(drives.hostDirectory('J'));    // never /tmp
  EXPECT_EQ(drives.hostDirectory('C'), "/");  // C: stays the host's root
  // The count is 8 while, of the letters checked, only A:, C: and G: hold a directory.
  EXPECT_EQ(drives.logicalDriveCount(), 8);
  const std::string expected =
      "drives.txt line 5: expected \"mount X /host/directory\"; \"mount H relative\" ignored\n"
      "drives.txt line 6: expected \"mount X /host/directory\"; \"attach B /x\" ignored\n"
      "drives.txt line 7: expected \"mount X /host/directory\"; \"mount 7 /x\" ignored\n"
      "drives.txt line 8: drive C: is the host's root and cannot be mounted elsewhere; "
      "\"mount C /srv/dos\" ignored\n"
      "drives.txt line 9: drive C: is the host's root and cannot be mounted elsewhere; "
      "\"mount c: /\" ignored\n"
      "drives.txt line 10: the host directory is longer than 4095 bytes; "
      "\"mount D /\\x1B[2Jddddddddddddddddddddddddddd\"... (5013 bytes) ignored\n"
      "drives.txt line 11: the host directory holds a NUL byte; "
      "\"mount J /tmp\\x00hidden\" ignored\n";
  EXPECT_EQ(problems, expected);
}

// "huge" is the 15-byte mount line plus kMaxSettingBytes more, so the file is refused whole and D:
// stays unmounted. /dev/zero is refused by the same limit instead of being read without end. A
// missing file gives neither a mount nor a problem.
TEST(DriveTableTest, SettingFileIsReadUpToItsLargestSize) {
  testing::ScopedTempDir dir;
  dir.writeFile("drives", "mount D /srv/d\n");
  dir.writeFile("huge", "mount D /srv/d\n" + std::string(DriveTable::kMaxSettingBytes, '#'));
  struct Case {
    std::string setting;
    bool mounted;
    std::string problem;
  } cases[] = {
      {dir.path() + "/drives", true, ""},
      {dir.path() + "/huge", false, "larger than 65536 bytes"},
      {"/dev/zero", false, "\"/dev/zero\": larger than 65536 bytes"},
      {dir.path() + "/none", false, ""},
  };
  // setenv with overwrite 1 replaces the previous case's setting before each fromSetting().
  for (const auto& c : cases) {
    ::setenv("PFSUITE_DRIVES", c.setting.c_str(), 1);
    std::string problems;
    const DriveTable drives = DriveTable::fromSetting(problems);
    EXPECT_EQ(drives.hostDirectory('D').has_value(), c.mounted) << c.setting;
    if (c.problem.empty()) {
      EXPECT_EQ(problems, "") << c.setting;
    }
    // find("") always succeeds, so for the cases with an empty problem only the check above
    // applies.
    EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
  }
  ::unsetenv("PFSUITE_DRIVES");
}

// C:'s current directory is the process's working directory, given without "C:\"; unmapped Q:
// gives kDiskNotReady.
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
