#ifndef PF_RECORDMANAGER_TEST_RECORDS_H_
#define PF_RECORDMANAGER_TEST_RECORDS_H_

#include <string>
#include <vector>

#include "recordmanager/record_layout.h"

namespace pf::recordmanager::testing {

// A record of `layout` from its field values, each padded with blanks to
// its field's width; missing trailing fields are blank.
std::string makeRecord(const RecordLayout& layout, const std::vector<std::string>& values);

// Writes `records` to the record file `path` (created when missing) and
// fails the running test when that does not work.
void writeRecords(const std::string& path, const RecordLayout& layout,
                  const std::vector<std::string>& records);

// A writer in another process that dies after adding a copy of the first
// record of the record file `path` through SQLite's write-ahead log:
// before its commit, or after it and before the log was copied into the
// file (the record then lives in `path`-wal alone).
void dieInTheLog(const std::string& path, bool committed);

// How many records the SQLite record file `path` holds, as SQLite counts
// them (its log included); -1 when it cannot be read.
long storedRecordCount(const std::string& path);

// The whole file as bytes ("" when it cannot be read).
std::string fileBytes(const std::string& path);

}  // namespace pf::recordmanager::testing

#endif  // PF_RECORDMANAGER_TEST_RECORDS_H_
