// Reads arbitrary bytes as a history CSV, as a positions CSV and as a
// quote file, the way `pfdata import` does before it writes anything: the
// reader, the header check or the quote file's column names, and every
// value's checks (dates in either form, prices rounded to fit).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recordmanager/record_layout.h"
#include "tools/pfdata/csv_reader.h"
#include "tools/pfdata/record_import.h"

namespace {

void readAll(const pf::recordmanager::RecordLayout& layout, std::string_view text,
             const std::string& quoteSymbol = {}) {
  // A small limit lets the fuzzer reach the check of a record's length.
  pf::pfdata::CsvReader reader(pf::pfdata::CsvReader::textSource(text), 512);
  pf::pfdata::CsvRecords records(layout, reader, quoteSymbol);
  std::string record, error;
  if (!records.readHeader(error)) return;
  while (records.next(record, error)) {
    if (record.size() != layout.recordLength()) __builtin_trap();
    // Every date is stored mm-dd-yyyy, whichever form it was read in.
    if (layout.fields[1].type == pf::recordmanager::FieldType::kDate &&
        !pf::recordmanager::isCalendarDate(record.substr(layout.fieldOffset(1), 10)))
      __builtin_trap();
  }
  if (error.size() > 1000) __builtin_trap();  // messages quote short prefixes only
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const auto history = pf::recordmanager::historyLayout();
  static const auto positions = pf::recordmanager::positionsLayout();
  readAll(history, text);
  readAll(positions, text);
  readAll(history, text, "FUZZ");
  return 0;
}
