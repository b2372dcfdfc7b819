/*
 * Thin helpers over the SQLite C API: they prepare persistent statements, run SQL that returns no
 * rows, make a path that SQLite reads literally, and turn result codes into statuses.
 */
#include "recordmanager/sqlite_handle.h"

namespace pf::recordmanager {

Statement prepare(sqlite3* db, std::string_view sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                          &raw, nullptr);
  if (rc != SQLITE_OK) {
    // The statement is finalized before null is returned, so nothing prepared is left behind.
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

int execute(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string literalPath(const std::string& path) {
  // A leading "./" keeps SQLite from reading the name as a URI; for example, "file:x.db" becomes
  // "./file:x.db".
  return path.starts_with("file:") ? "./" + path : path;
}

Status statusFromSqlite(int rc, Status forBadFile) {
  // Only the low byte, the primary result code, is tested, so each extended code maps like its
  // primary code.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kFileInUse;
    case SQLITE_CANTOPEN:
      return kFileNotFound;
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:  // e.g. a hot journal that only a writer may roll back
    case SQLITE_PERM:
      return kIoError;
    default:
      return forBadFile;
  }
}

}  // namespace pf::recordmanager
