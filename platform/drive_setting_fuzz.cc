// Fuzzes the drive setting reader on any text: every problem it reports
// is one line of printable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/drive_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pf::platform;
  if (size > DriveTable::kMaxSettingBytes) return 0;  // refused before it is read
  DriveTable drives;
  std::string problems;
  drives.readMounts({reinterpret_cast<const char*>(data), size}, "drives", problems);
  std::size_t lineLength = 0;
  for (unsigned char c : problems) {
    if ((c < 0x20 && c != '\n') || c >= 0x7F) std::abort();
    lineLength = c == '\n' ? 0 : lineLength + 1;
    if (lineLength > 400) std::abort();  // a bad line is quoted, never repeated whole
  }
  if (drives.hostDirectory('C') != "/") std::abort();
  return 0;
}
