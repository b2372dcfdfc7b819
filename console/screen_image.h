#ifndef PF_CONSOLE_SCREEN_IMAGE_H_
#define PF_CONSOLE_SCREEN_IMAGE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display_adapter.h"
#include "platform/error_numbers.h"
#include "platform/file_service.h"

namespace pf::console {

// A screen-image file: a 7-byte header (marker FDh, then little-endian
// segment, offset and length of the image) and the image, display memory
// from offset 0, cells row by row as character byte and attribute byte.
// doc/screen-images.md describes the format.
inline constexpr std::uint8_t kScreenImageMarker = 0xFD;
inline constexpr std::size_t kScreenImageHeaderSize = 7;

struct ScreenImageHeader {
  std::uint8_t marker = kScreenImageMarker;
  std::uint16_t segment = 0xB800;  // where the image was saved from; unused when loading
  std::uint16_t offset = 0;        // likewise
  std::uint16_t length = 0;        // image bytes after the header
};

// The most a valid screen-image file holds: its header and the display
// memory of the largest adapter. An image may be longer than the screen's
// 4000 bytes, up to the display memory of the adapter it is shown on; only
// its first kDisplayBytes are on the screen.
inline constexpr std::size_t kScreenImageFileMaximum =
    kScreenImageHeaderSize + platform::kColourMemoryBytes;

// Reads the screen-image file `dosPath` into `file`: its header and then
// no more image bytes than its length field gives and `memoryBytes` (the
// display memory the image goes to) holds. Bytes after those are never
// read, so a huge file (or a device that never ends) costs no more than a
// valid one. Fails with the error number of the open or read that failed.
platform::ErrorNumber readScreenImageFile(platform::FileService& files, std::string_view dosPath,
                                          std::string& file,
                                          std::size_t memoryBytes = platform::kColourMemoryBytes);

// Reads the header and the image from a file's bytes. `image` views the
// part of the image that is on the screen: its first kDisplayBytes, or
// all of it when shorter. Fails with kBadFileMode when the marker is
// missing or the length field is more than `memoryBytes`, the display
// memory the image goes to, and with kInputPastEnd when the file is
// shorter than its header or its length field says.
platform::ErrorNumber parseScreenImage(std::string_view file, ScreenImageHeader& header,
                                       std::string_view& image,
                                       std::size_t memoryBytes = platform::kColourMemoryBytes);

// A screen-image file holding `image`.
std::string buildScreenImage(std::string_view image, std::uint16_t segment = 0xB800,
                             std::uint16_t offset = 0);

}  // namespace pf::console

#endif  // PF_CONSOLE_SCREEN_IMAGE_H_
