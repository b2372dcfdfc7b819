// Fuzzes the screen source compiler on any text; an input of exactly one
// image's size is also taken as an image, written as source and compiled
// back, which must give the image again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display_adapter.h"
#include "tools/scrtool/screen_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pf;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string image, error;
  if (scrtool::compileScreenSource(bytes, image, error) &&
      image.size() != platform::kDisplayBytes) {
    std::abort();
  }
  if (size != platform::kDisplayBytes) return 0;
  const auto source = scrtool::decompileScreenImage(bytes);
  if (!source) return 0;
  if (!scrtool::compileScreenSource(*source, image, error)) std::abort();
  std::string expected(bytes);
  for (std::size_t i = 0; i < expected.size(); i += 2) {
    if (expected[i] == '\0') expected[i] = ' ';  // byte 0 reads back as a blank
  }
  if (image != expected) std::abort();
  return 0;
}
