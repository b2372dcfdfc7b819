/*
 * Drives DosInterrupts through RegisterBlocks built by dosCall and checks both the registers and
 * the bytes of a buffer that stands for DS. Most buffers are filled with a marker character first,
 * so a test can see exactly which bytes a call wrote and which it left alone.
 */
#include "platform/dos_interrupts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform_test_util.h"

namespace pf::platform {
namespace {

// Loads only the interrupt number and AH; every other register keeps its zero default.
RegisterBlock dosCall(std::int16_t function) {
  RegisterBlock registers;
  registers.interrupt = kDosInterrupt;
  registers.ah = function;
  return registers;
}

// The current directory as DOS names it: "/tmp/x" -> "tmp\x".
std::string dosFormOf(const std::string& hostPath) {
  std::string dos;
  for (char c : hostPath.substr(1)) dos += c == '/' ? '\\' : c;
  return dos;
}

TEST(DosInterruptsTest, CurrentDriveIsCAndSelectDiskReportsTheLogicalDrives) {
  struct Case {
    std::string mounts;
    int reported;
  };
  // One past the last mounted letter, at least A: to E:.
  for (const Case& c :
       {Case{"", 5}, Case{"mount A /tmp", 5}, Case{"mount D /tmp", 5}, Case{"mount E /tmp", 6},
        Case{"mount H /tmp\nmount B /tmp", 9}, Case{"mount Z /tmp", 27}}) {
    // A fresh table for each case, so mounts from an earlier case cannot raise the count.
    DriveTable drives;
    std::string problems;
    drives.readMounts(c.mounts, "drives", problems);
    DosInterrupts dos(drives);
    RegisterBlock registers = dosCall(kGetCurrentDrive);
    dos.callInterrupt(registers, {});
    // C: is drive 2 when A: is 0, whatever is mounted.
    EXPECT_EQ(registers.al, 2);
    registers.ah = kSelectDisk;
    // Passes C: as the disk to select; the reported count depends only on the mounts.
    registers.dl = registers.al;
    dos.callInterrupt(registers, {});
    EXPECT_EQ(registers.al, c.reported) << c.mounts;
    EXPECT_EQ(registers.flags, 0);
  }
}

TEST(DosInterruptsTest, CurrentDirectoryGoesToDsSiWithAZeroByte) {
  testing::ScopedTempDir dir;
  std::filesystem::create_directory("CHARTS");
  std::filesystem::current_path("CHARTS");
  DriveTable drives;
  DosInterrupts dos(drives);
  // The expected path assumes that dir is the working directory in which CHARTS was made.
  const std::string expected = dosFormOf(dir.path() + "/CHARTS");
  // DL 0 names the default drive and 3 names C: by number, with 1 for A:. Both must give the same
  // answer.
  for (std::int16_t drive : {0, 3}) {  // the default drive, and C: by letter
    std::string segment(400, '#');
    RegisterBlock registers = dosCall(kGetCurrentDirectory);
    registers.dl = drive;
    // SI = 0x0102 = 258, and 400 - 258 = 142 bytes of room, above the 64 required.
    registers.siHigh = 0x01;
    registers.siLow = 0x02;
    dos.callInterrupt(registers, segment);
    EXPECT_EQ(registers.flags, 0);
    // Nothing before DS:SI changes, and the byte just past the zero byte keeps its marker.
    EXPECT_EQ(segment.substr(0, 0x102), std::string(0x102, '#'));
    EXPECT_EQ(segment.substr(0x102, expected.size() + 1), expected + '\0');
    EXPECT_EQ(segment[0x102 + expected.size() + 1], '#');
  }
}

TEST(DosInterruptsTest, RootIsOnlyTheZeroByte) {
  testing::ScopedTempDir dir;
  std::filesystem::current_path("/");
  DriveTable drives;
  DosInterrupts dos(drives);
  // Sixty-five bytes at offset 0 give enough room; the root writes only the zero byte and leaves
  // the other 64 untouched.
  std::string segment(65, ' ');
  RegisterBlock registers = dosCall(kGetCurrentDirectory);
  dos.callInterrupt(registers, segment);
  EXPECT_EQ(segment, '\0' + std::string(64, ' '));
}

TEST(DosInterruptsTest, APathLongerThan63CharactersIsCutTo63) {
  testing::ScopedTempDir dir;
  // Two 40-character names make the host path well over 63 characters.
  const std::string deep = std::string(40, 'a') + "/" + std::string(40, 'b');
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  DriveTable drives;
  DosInterrupts dos(drives);
  std::string segment(65, ' ');
  RegisterBlock registers = dosCall(kGetCurrentDirectory);
  dos.callInterrupt(registers, segment);
  EXPECT_EQ(segment.substr(0, 63), dosFormOf(dir.path() + "/" + deep).substr(0, 63));
  // The 63 kept characters are followed by the zero byte at index 63, and index 64 is never
  // reached.
  EXPECT_EQ(segment[63], '\0');
  EXPECT_EQ(segment[64], ' ');
}

TEST(DosInterruptsTest, ARefusedCallLeavesTheBufferUntouched) {
  testing::ScopedTempDir dir;
  DriveTable drives;
  drives.mount('D', dir.path() + "/missing");
  DosInterrupts dos(drives);
  struct Case {
    const char* what;
    std::int16_t drive;
    std::size_t segmentSize;
  };
  // Each case fails a different check: A: is not mapped, D:'s directory is missing, 27 is above
  // 26, and 63 bytes is less than the 64 of room required.
  for (const Case& c : {Case{"A: not mapped", 1, 65}, Case{"D: not ready", 4, 65},
                        Case{"no drive 27", 27, 65}, Case{"buffer under 64 bytes", 0, 63}}) {
    std::string segment(c.segmentSize, ' ');
    RegisterBlock registers = dosCall(kGetCurrentDirectory);
    registers.dl = c.drive;
    dos.callInterrupt(registers, segment);
    EXPECT_EQ(segment, std::string(c.segmentSize, ' ')) << c.what;
    EXPECT_EQ(registers.flags, kCarryFlag) << c.what;
    EXPECT_EQ(registers.al, kInvalidDrive) << c.what;
  }
}

}  // namespace
}  // namespace pf::platform
