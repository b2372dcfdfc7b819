#ifndef PF_RECORDMANAGER_TEST_RECORDS_H_
#define PF_RECORDMANAGER_TEST_RECORDS_H_

#include <string>
#include <vector>

#include "recordmanager/record_layout.h"
#include "recordmanager/status.h"

namespace pf::recordmanager::testing {

// A record of `layout` from its field values, each padded with blanks to
// its field's width; missing trailing fields are blank.
std::string makeRecord(const RecordLayout& layout, const std::vector<std::string>& values);

// Positions of kind S, one for each symbol.
std::vector<std::string> positionsOf(const std::vector<std::string>& symbols);

// The engines a record file may be kept by, for tests that hold of both.
enum class Engine { kSqlite, kPostgres };
inline constexpr Engine kEngines[] = {Engine::kSqlite, Engine::kPostgres};
const char* engineName(Engine engine);

// Makes the name `path` lead to an empty record file of `engine`'s, to be
// written by writeRecords or openRecordWriter: nothing at the name for
// SQLite, a pointer file to a new table on the test server for
// PostgreSQL. Skips the running test when the server's programs are not
// installed and fails it when the server does not start; check
// HasFatalFailure() or IsSkipped() after it.
void makeEmptyRecordFile(Engine engine, const std::string& path);

// How many records the record file `path` (of positions or history) holds
// along key 1, as a reader counts them; `status` is the reader's last.
std::size_t recordCount(const std::string& path, Status& status);

// The records of the history file `path` along its listing key, each as
// symbol, date and quoteA, trimmed: "IBM 01-02-1991 10".
std::vector<std::string> historyRows(const std::string& path);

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
