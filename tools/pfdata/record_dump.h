#ifndef PF_TOOLS_PFDATA_RECORD_DUMP_H_
#define PF_TOOLS_PFDATA_RECORD_DUMP_H_

#include <cstdio>
#include <string>

namespace pf::pfdata {

// Writes the records of the record file `path` to `out` as CSV (header
// line of field names, CRLF line ends as RFC 4180 has them), in the order
// of the file's listing key, each value without its trailing pad blanks
// and converted from code page 437 to UTF-8. On failure returns false and
// sets `error`; records written before a failure stay written.
bool dumpCsv(const std::string& path, std::FILE* out, std::string& error);

// `value` as one CSV field: quoted when it holds a comma, a quote or a
// line end.
std::string csvField(const std::string& value);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_RECORD_DUMP_H_
