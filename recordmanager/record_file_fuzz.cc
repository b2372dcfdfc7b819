// Opens arbitrary bytes, written to a file, as one of our record files
// and reads every key in full: the file must be refused or read with a
// status, never crash the reader, hang it or exhaust memory.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "recordmanager/sqlite_record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    std::string name = "/tmp/record_file_fuzz-" + std::to_string(::getpid()) + ".DAT";
    std::atexit([] {
      std::remove(("/tmp/record_file_fuzz-" + std::to_string(::getpid()) + ".DAT").c_str());
    });
    return name;
  }();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  using namespace pf::recordmanager;
  Status status;
  std::unique_ptr<SqliteRecordFile> file = SqliteRecordFile::open(path, status);
  if (!file) return 0;
  std::string_view record, key;
  for (const KeyDefinition& definition : file->layout().keys) {
    // A file of this size holds fewer records than bytes: more reads mean
    // the reader goes round in circles.
    std::size_t reads = 0;
    for (status = file->getGreaterOrEqual(definition.number, "", record, key); status == kOk;
         status = file->getNext(record, key)) {
      if (record.size() != file->recordLength() || ++reads > size) __builtin_trap();
    }
  }
  return 0;
}
