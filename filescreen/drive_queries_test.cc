/*
 * Checks queryDrives against ScriptedDos, where the reported drive count can be set or taken from
 * a drive table with one letter mounted. It checks queryDirectory against the real DosInterrupts
 * over a temporary directory, then against ScriptedDos for the longest answer.
 */
#include "filescreen/drive_queries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filescreen/scripted_dos.h"
#include "tests/test_util.h"

namespace pf::filescreen {
namespace {

TEST(QueryDrivesTest, CurrentDriveAndOneLessThanTheLogicalDrives) {
  struct Case {
    std::optional<int> reported;  // none: as the drive table has it
    char mountedLetter;           // 0: nothing mounted; each mounted drive is counted
    int driveCount;
  };
  // The last two cases show that queryDrives subtracts one with no floor: a report of 1 gives 0
  // and a report of 0 gives -1.
  for (const Case& c : {Case{{}, 0, 4}, Case{{}, 'D', 4}, Case{{}, 'G', 7}, Case{{}, 'H', 8},
                        Case{{}, 'Z', 26}, Case{1, 0, 0}, Case{0, 0, -1}}) {
    platform::DriveTable drives;
    if (c.mountedLetter) drives.mount(c.mountedLetter, "/tmp");
    ScriptedDos dos(drives);
    dos.reportedDrives = c.reported;
    std::string letter;
    // Starting at 99 shows that queryDrives overwrites the count in every case.
    std::int16_t count = 99;
    queryDrives(dos, letter, count);
    EXPECT_EQ(letter, "C");
    EXPECT_EQ(count, c.driveCount) << c.mountedLetter;
  }
}

TEST(QueryDirectoryTest, BackslashAndThePathOrEmptyWhenRefused) {
  testing::ScopedTempDir dir;
  platform::DriveTable drives;
  platform::DosInterrupts dos(drives);
  std::string directory;

  // The temporary directory, below the root: \tmp\pftest-...
  queryDirectory(dos, 0, directory);
  // substr(2) drops the drive letter and colon, since the answer starts at the backslash.
  EXPECT_EQ(directory, testing::dosPathOf(dir.path()).substr(2));

  queryDirectory(dos, 1, directory);  // A: is not mapped
  EXPECT_EQ(directory, "");

  std::filesystem::current_path("/");
  queryDirectory(dos, 0, directory);
  EXPECT_EQ(directory, "\\");
}

TEST(QueryDirectoryTest, TheLongestAnswerGives64Characters) {
  platform::DriveTable drives;
  ScriptedDos dos(drives);
  // Sixty-three characters plus the terminating zero fill DOS's 64 bytes; the added backslash
  // makes 64.
  dos.directory = std::string(63, 'X');
  std::string directory;
  queryDirectory(dos, 0, directory);
  EXPECT_EQ(directory, "\\" + std::string(63, 'X'));
}

}  // namespace
}  // namespace pf::filescreen
