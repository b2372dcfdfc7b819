/*
 * Reads, parses and builds screen-image files, which share one little-endian header layout:
 * marker, then 16-bit fields at offsets 1, 3 and 5. readScreenImageFile fetches only the header,
 * then as many image bytes as the length field allows, capped by memoryBytes. parseScreenImage
 * then validates those bytes and views their on-screen part, while buildScreenImage writes the
 * same layout back.
 */
#include "console/screen_image.h"

#include <algorithm>

namespace pf::console {
namespace {

constexpr std::size_t kLengthAt = 5;  // the length field's offset in the header

// Each byte goes through unsigned char first so a byte of 80h or more does not sign-extend over
// the high byte; bytes A0h 0Fh give 0FA0h, which is 4000.
std::uint16_t readLittleEndian16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void appendLittleEndian16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

}  // namespace

platform::ErrorNumber readScreenImageFile(platform::FileService& files, std::string_view dosPath,
                                          std::string& file, std::size_t memoryBytes) {
  platform::FileHandle handle;
  if (auto e = files.openForReading(dosPath, handle)) return e;
  file.clear();
  std::string block;
  // The header first; then as much of the image as its length field
  // gives, and never more than display memory holds.
  std::size_t wanted = kScreenImageHeaderSize;
  bool headerRead = false;
  // wanted grows once, when the header completes: with a length field of 4000 and memoryBytes of
  // 16384 it goes from 7 to 4007.
  while (file.size() < wanted) {
    if (auto e = files.read(handle, wanted - file.size(), block)) {
      files.close(handle);
      return e;
    }
    // An empty read means end of file, so a short file stops here and parseScreenImage reports
    // what is missing.
    if (block.empty()) break;
    file += block;
    if (!headerRead && file.size() >= kScreenImageHeaderSize) {
      headerRead = true;
      wanted += std::min<std::size_t>(readLittleEndian16(file, kLengthAt), memoryBytes);
    }
  }
  return files.close(handle);
}

platform::ErrorNumber parseScreenImage(std::string_view file, ScreenImageHeader& header,
                                       std::string_view& image, std::size_t memoryBytes) {
  if (file.empty()) return platform::kInputPastEnd;
  if (static_cast<unsigned char>(file[0]) != kScreenImageMarker) return platform::kBadFileMode;
  // The marker is checked before the size, so a short file with a wrong first byte gives
  // kBadFileMode rather than kInputPastEnd.
  if (file.size() < kScreenImageHeaderSize) return platform::kInputPastEnd;
  header.marker = kScreenImageMarker;
  header.segment = readLittleEndian16(file, 1);
  header.offset = readLittleEndian16(file, 3);
  header.length = readLittleEndian16(file, kLengthAt);
  if (header.length > memoryBytes) return platform::kBadFileMode;
  // The size is at least the header size here, so this subtraction cannot wrap.
  if (file.size() - kScreenImageHeaderSize < header.length) return platform::kInputPastEnd;
  image = file.substr(kScreenImageHeaderSize,
                      std::min<std::size_t>(header.length, platform::kDisplayBytes));
  return platform::kNoError;
}

std::string buildScreenImage(std::string_view image, std::uint16_t segment, std::uint16_t offset) {
  std::string file;
  file += static_cast<char>(kScreenImageMarker);
  appendLittleEndian16(file, segment);
  appendLittleEndian16(file, offset);
  appendLittleEndian16(file, static_cast<std::uint16_t>(image.size()));
  file += image;
  return file;
}

}  // namespace pf::console
