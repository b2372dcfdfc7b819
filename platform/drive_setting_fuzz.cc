// Fuzzes the drive setting reader on any text: every problem it reports
// is one line of printable UTF-8, no control character in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/drive_table.h"
#include "platform/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pf::platform;
  if (size > DriveTable::kMaxSettingBytes) return 0;  // refused before it is read
  DriveTable drives;
  std::string problems;
  drives.readMounts({reinterpret_cast<const char*>(data), size}, "drives", problems);
  std::size_t lineLength = 0;
  for (std::size_t at = 0; at < problems.size();) {
    char32_t c = 0;
    std::size_t length = decodeUtf8(problems, at, c);
    if (length == 0 || (c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F)) std::abort();
    lineLength = c == '\n' ? 0 : lineLength + length;
    if (lineLength > 400) std::abort();  // a bad line is quoted, never repeated whole
    at += length;
  }
  if (drives.hostDirectory('C') != "/") std::abort();
  return 0;
}
