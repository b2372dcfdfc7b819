#ifndef PF_TOOLS_PFDATA_RECORD_IMPORT_H_
#define PF_TOOLS_PFDATA_RECORD_IMPORT_H_

#include <string>
#include <string_view>

#include "recordmanager/record_layout.h"
#include "tools/pfdata/csv_reader.h"

namespace pf::pfdata {

// The records of a CSV whose header names a layout's fields in record
// order, each value checked: well-formed UTF-8 without control
// characters, at most its field's width in code page 437, and a calendar
// date in mm-dd-yyyy form for a date field. Messages name the CSV line
// and the field and quote at most a short, escaped prefix of a value.
class CsvRecords {
 public:
  // `layout` and `reader` must outlive this.
  CsvRecords(const recordmanager::RecordLayout& layout, CsvReader& reader);

  // Reads and checks the header. On failure returns false and sets
  // `error`.
  bool readHeader(std::string& error);

  // The next record. Returns false at the end of the CSV (`error` empty)
  // or on a bad line (`error` set).
  bool next(std::string& record, std::string& error);

 private:
  const recordmanager::RecordLayout& layout_;
  CsvReader& reader_;
  std::vector<std::string> values_;
};

// Adds the records of the CSV that `reader` reads to the record file
// `path`, creating it when missing: all of them or, on any error, none.
// On failure returns false and sets `error` to a sentence that ends by
// saying whether anything was imported.
bool importCsv(const std::string& path, const recordmanager::RecordLayout& layout,
               CsvReader& reader, std::string& error);

// The same for CSV text in memory.
bool importCsv(const std::string& path, const recordmanager::RecordLayout& layout,
               std::string_view csv, std::string& error);

// The same for the CSV file `csvPath`, which is read in pieces; messages
// begin with its name.
bool importCsvFile(const std::string& path, const recordmanager::RecordLayout& layout,
                   const std::string& csvPath, std::string& error);

// The text of `value` (UTF-8) for a field of `width` in code page 437,
// blank-padded. On failure returns false and sets `error` to why.
bool fieldBytes(std::string_view value, std::size_t width, std::string& bytes, std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_RECORD_IMPORT_H_
