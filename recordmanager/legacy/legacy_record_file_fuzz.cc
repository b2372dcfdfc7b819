// Opens arbitrary bytes as an original record file and reads every key in
// full: no input may crash the reader, loop, or take memory beyond a small
// multiple of its size (run with -rss_limit_mb).
#include <cstddef>
#include <cstdint>
#include <string>

#include "recordmanager/legacy/legacy_record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pf::recordmanager;
  Status status;
  auto file =
      legacy::openLegacyBytes(std::string(reinterpret_cast<const char*>(data), size), status);
  if (!file) return 0;
  std::string_view record, key;
  for (int k = 0; k < file->keyCount(); ++k) {
    std::size_t read = 0;
    for (Status s = file->getFirst(k, record, key); s == kOk; s = file->getNext(record, key)) {
      if (++read > file->recordCount()) __builtin_trap();  // a key lists a record twice
    }
  }
  return 0;
}
