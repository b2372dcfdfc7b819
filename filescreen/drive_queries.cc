#include "filescreen/drive_queries.h"

namespace pf::filescreen {
namespace {
// The answer buffer: DOS writes at most 64 bytes, so the last blank
// always stays and a refused call leaves no zero byte in it.
constexpr std::size_t kDirectoryBufferSize = 65;
}  // namespace

void queryDrives(platform::InterruptService& dos, std::string& driveLetter,
                 std::int16_t& driveCount) {
  driveCount = 0;
  platform::RegisterBlock registers;
  registers.interrupt = platform::kDosInterrupt;
  registers.ah = platform::kGetCurrentDrive;
  dos.callInterrupt(registers, {});
  const std::int16_t currentDrive = registers.al;
  driveLetter = std::string(1, static_cast<char>(currentDrive + 'A'));

  // Selecting the drive that is already current changes nothing; the call
  // is made for the count of logical drives it reports.
  registers.interrupt = platform::kDosInterrupt;
  registers.ah = platform::kSelectDisk;
  registers.dl = currentDrive;
  dos.callInterrupt(registers, {});
  driveCount = static_cast<std::int16_t>(registers.al - 1);
}

void queryDirectory(platform::InterruptService& dos, std::int16_t driveNumber,
                    std::string& directory) {
  // The buffer is the data segment of the call, so its offset there is 0.
  directory.assign(kDirectoryBufferSize, ' ');
  platform::RegisterBlock registers;
  registers.interrupt = platform::kDosInterrupt;
  registers.ah = platform::kGetCurrentDirectory;
  registers.dl = driveNumber;
  registers.siHigh = 0;
  registers.siLow = 0;
  dos.callInterrupt(registers, directory);

  const std::size_t end = directory.find('\0');
  directory = end == std::string::npos ? std::string() : "\\" + directory.substr(0, end);
}

}  // namespace pf::filescreen
