/*
 * Test interrupt service that answers select disk and get current directory from its public fields
 * when a test has set them. Every other call, and any call whose field is unset, goes to
 * DosInterrupts. For get current directory, refuseDirectory takes precedence over a chosen
 * directory and answers with carry set and invalid drive in AL.
 */
#include "filescreen/scripted_dos.h"

#include <algorithm>

namespace pf::filescreen {

void ScriptedDos::callInterrupt(platform::RegisterBlock& registers, std::span<char> dataSegment) {
  const int function = registers.ah & 0xFF;
  if (function == platform::kSelectDisk && reportedDrives) {
    registers.al = static_cast<std::int16_t>(*reportedDrives);
    registers.flags = 0;
  } else if (function == platform::kGetCurrentDirectory && refuseDirectory) {
    registers.al = platform::kInvalidDrive;
    registers.flags = platform::kCarryFlag;
  } else if (function == platform::kGetCurrentDirectory && directory) {
    // SI is rebuilt from its two byte halves as the offset into dataSegment. For example, siHigh
    // 0x01 and siLow 0x20 give 0x120, which is 288. The path is written there followed by a NUL.
    const std::size_t offset =
        static_cast<std::size_t>((registers.siHigh & 0xFF) << 8 | (registers.siLow & 0xFF));
    const std::string answer = *directory + '\0';
    std::copy(answer.begin(), answer.end(), dataSegment.begin() + static_cast<long>(offset));
    registers.flags = 0;
  } else {
    DosInterrupts::callInterrupt(registers, dataSegment);
  }
}

}  // namespace pf::filescreen
