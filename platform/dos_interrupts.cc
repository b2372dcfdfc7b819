/*
 * Serves DOS interrupt 21h calls from a RegisterBlock against a DriveTable, writing results back
 * into the same block. Only the low byte of each register is read. A served call clears the flags
 * before its function runs, while refuse sets carry and puts a code in AL.
 */
#include "platform/dos_interrupts.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"

namespace pf::platform {
namespace {

// Masks to the low byte, so an AH of 0x147 is read as function 0x47.
int byteOf(std::int16_t value) { return value & 0xFF; }

void refuse(RegisterBlock& registers, std::int16_t code) {
  registers.al = code;
  registers.flags = kCarryFlag;
}

}  // namespace

void DosInterrupts::callInterrupt(RegisterBlock& registers, std::span<char> dataSegment) {
  if (byteOf(registers.interrupt) != kDosInterrupt) return refuse(registers, 0);
  // Cleared first so that each function that succeeds returns with carry clear without setting it
  // itself.
  registers.flags = 0;
  switch (byteOf(registers.ah)) {
    case kGetCurrentDrive:
      // Drive numbers count from 0 for A:, so the current drive C: gives 2.
      registers.al = static_cast<std::int16_t>(drives_.currentDrive() - 'A');
      return;
    case kSelectDisk:
      registers.al = static_cast<std::int16_t>(drives_.logicalDriveCount());
      return;
    case kGetCurrentDirectory:
      return getCurrentDirectory(registers, dataSegment);
    default:
      return refuse(registers, 0);
  }
}

void DosInterrupts::getCurrentDirectory(RegisterBlock& registers,
                                        std::span<char> dataSegment) const {
  const int driveNumber = byteOf(registers.dl);
  const std::size_t offset = static_cast<std::size_t>(byteOf(registers.siHigh) << 8) |
                             static_cast<std::size_t>(byteOf(registers.siLow));
  // The offset is tested before the subtraction so it cannot wrap; every check comes before any
  // write, which is what leaves the buffer unchanged on refusal.
  if (driveNumber > 26 || offset > dataSegment.size() ||
      dataSegment.size() - offset < kDirectoryAnswerSize) {
    return refuse(registers, kInvalidDrive);
  }
  const char letter =
      driveNumber == 0 ? drives_.currentDrive() : static_cast<char>('A' + driveNumber - 1);
  std::string directory;
  if (drives_.currentDirectory(letter, directory) != kNoError) {
    return refuse(registers, kInvalidDrive);
  }
  // DOS speaks code page 437; a host name with no such characters is
  // passed on as its bytes.
  std::string answer = utf8ToCp437(directory).value_or(directory);
  // Keeps at most 63 characters so that, with the zero byte, no more than 64 bytes are written.
  answer.resize(std::min(answer.size(), kDirectoryAnswerSize - 1));
  answer += '\0';
  std::copy(answer.begin(), answer.end(),
            dataSegment.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace pf::platform
