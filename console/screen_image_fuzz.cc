// Fuzzes the screen-image loader: any bytes as a screen-image file, parsed
// and copied into display memory as showScreen does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/screen_image.h"
#include "platform/display_adapter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pf;
  // showScreen reads no more than this.
  const std::string_view file(reinterpret_cast<const char*>(data),
                              std::min(size, console::kScreenImageFileMaximum));
  console::ScreenImageHeader header;
  std::string_view image;
  if (console::parseScreenImage(file, header, image) != platform::kNoError) return 0;
  // Any length up to the largest display memory; the screen shows its
  // first page.
  if (header.length > platform::kColourMemoryBytes ||
      image.size() != std::min<std::size_t>(header.length, platform::kDisplayBytes)) {
    std::abort();
  }
  platform::DisplayAdapter display(false);
  display.copyToMemory(platform::kColourSegment, 0,
                       {reinterpret_cast<const std::uint8_t*>(image.data()), image.size()});
  return 0;
}
