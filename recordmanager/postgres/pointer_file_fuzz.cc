// Reads arbitrary bytes as a pointer file: they must be refused with a
// sentence or give a table name we accept and connection settings free of
// passwords and control characters, never crash or hang the parser.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recordmanager/postgres/pointer_file.h"

using namespace pf::recordmanager::postgres;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PointerFile pointer;
  std::string error;
  if (!parsePointerFile(text, pointer, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!isTableName(pointer.table)) std::abort();
  for (const auto& [keyword, value] : pointer.connection) {
    if (keyword == "password" || keyword == "sslpassword" || value.empty()) std::abort();
    for (char c : value) {
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
  }
  (void)pointer.description();
  return 0;
}
