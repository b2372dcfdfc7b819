#ifndef PF_TOOLS_PFDATA_RECORD_IMPORT_H_
#define PF_TOOLS_PFDATA_RECORD_IMPORT_H_

#include <string>
#include <string_view>

#include "recordmanager/record_layout.h"

namespace pf::pfdata {

// Adds the records of `csv` (UTF-8 CSV text whose header names the
// layout's fields in record order) to the record file `path`, creating it
// when missing. Every value is checked first: at most its field's width in
// code page 437, and a calendar date in mm-dd-yyyy form for a date field.
// All records are added or none. On failure returns false and sets
// `error` to a sentence naming the CSV line and field.
bool importCsv(const std::string& path, const recordmanager::RecordLayout& layout,
               std::string_view csv, std::string& error);

// The text of `value` (UTF-8) for a field of `width` in code page 437,
// blank-padded. On failure returns false and sets `error` to why.
bool fieldBytes(std::string_view value, std::size_t width, std::string& bytes, std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_RECORD_IMPORT_H_
