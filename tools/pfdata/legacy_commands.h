#ifndef PF_TOOLS_PFDATA_LEGACY_COMMANDS_H_
#define PF_TOOLS_PFDATA_LEGACY_COMMANDS_H_

#include <cstdio>
#include <string>

namespace pf::pfdata {

// pfdata's commands on original record files, the files of the DOS record
// manager that the old suite wrote (recordmanager/legacy/).

// True when the file at `path` begins with the DOS record manager's
// signature.
bool isOriginalRecordFile(const std::string& path);

// Lists the original file `path` on `out`: records of 63 bytes (history)
// and 60 bytes (positions) as the usual CSV, in the order of key
// `keyNumber` (-1: the key the programs read the file by, or key 0 when the
// file lacks it); any other file as one line of hex a record, by key
// `keyNumber` (-1: key 0). `notice` receives a sentence for the user when
// the variable part of variable-length records was left out. On failure
// returns false and sets `error`.
bool dumpOriginal(const std::string& path, int keyNumber, std::FILE* out, std::string& notice,
                  std::string& error);

// Converts the original history or positions file `originalPath` into our
// own record file `newPath`, with our key definitions. All or nothing:
// `newPath` is created only when every record went in. Refuses when
// `newPath` exists, when the original is neither layout, and when a
// history date is not a calendar date (naming the record).
bool convertOriginal(const std::string& originalPath, const std::string& newPath,
                     std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_LEGACY_COMMANDS_H_
