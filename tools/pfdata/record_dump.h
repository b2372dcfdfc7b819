#ifndef PF_TOOLS_PFDATA_RECORD_DUMP_H_
#define PF_TOOLS_PFDATA_RECORD_DUMP_H_

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "recordmanager/record_file.h"
#include "recordmanager/record_layout.h"

namespace pf::pfdata {

// Writes the records of the record file `path` to `out` as CSV (header
// line of field names, CRLF line ends as RFC 4180 has them), in the order
// of the file's listing key, each value without its trailing pad blanks
// and converted from code page 437 to UTF-8. On failure returns false and
// sets `error`; records written before a failure stay written.
bool dumpCsv(const std::string& path, std::FILE* out, std::string& error);

// Opens `path`, one of our record files of any engine, for reading with
// the layout it carries (`layout` points into the file). On failure
// returns null with `error` set ("cannot read ... (status N): why").
std::unique_ptr<recordmanager::RecordFile> openListedFile(
    const std::string& path, const recordmanager::RecordLayout*& layout, std::string& error);

// The CSV header line of `layout` (its field names) and the CSV line of
// one `record` of it, appended to `out`: values without their trailing pad
// blanks, in UTF-8, CRLF at the end.
std::string csvHeader(const recordmanager::RecordLayout& layout);
void appendCsvRecord(const recordmanager::RecordLayout& layout, std::string_view record,
                     std::string& out);

// `value` as one CSV field: quoted when it holds a comma, a quote or a
// line end.
std::string csvField(const std::string& value);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_RECORD_DUMP_H_
