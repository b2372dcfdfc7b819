#ifndef PF_RECORDMANAGER_SQLITE_HANDLE_H_
#define PF_RECORDMANAGER_SQLITE_HANDLE_H_

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "recordmanager/status.h"

namespace pf::recordmanager {

// Owning handles for SQLite objects.
struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares `sql` on `db` for repeated use. On failure returns null and
// sets `rc` to SQLite's result code.
Statement prepare(sqlite3* db, std::string_view sql, int& rc);

// Runs statements that return no rows. Returns SQLite's result code.
int execute(sqlite3* db, const std::string& sql);

// `path` as a name that SQLite takes literally even where it is built to
// read "file:" names as URIs.
std::string literalPath(const std::string& path);

// The one place where SQLite result codes become statuses: a file busy
// past our wait is kFileInUse, a failing disk or memory is kIoError, and a
// file that SQLite cannot make sense of is `forBadFile` (kNotRecordFile
// while opening, kIoError once the file was accepted).
Status statusFromSqlite(int rc, Status forBadFile);

// Identifies our record files in the SQLite header ("PFRD").
inline constexpr int kApplicationId = 0x50465244;
// Version of the tables inside; stored as the database's user_version.
inline constexpr int kFormatVersion = 1;

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_HANDLE_H_
