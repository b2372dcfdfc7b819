/*
 * Helpers shared by record manager tests. They build blank-padded records, prepare an empty record
 * file for either engine, write records through a RecordWriter, and read them back through a
 * RecordFile. Other helpers look at a SQLite file directly, including one that leaves a child
 * process's write in the write-ahead log.
 */
#include "recordmanager/test_records.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "recordmanager/open_record_file.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/postgres/test_server.h"

namespace pf::recordmanager::testing {

std::string makeRecord(const RecordLayout& layout, const std::vector<std::string>& values) {
  std::string record;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    std::string value = i < values.size() ? values[i] : "";
    // resize pads with blanks and also cuts longer values; with width 7, "IBM" becomes "IBM    "
    // and "ABCDEFGHI" becomes "ABCDEFG".
    value.resize(layout.fields[i].width, ' ');
    record += value;
  }
  return record;
}

std::vector<std::string> positionsOf(const std::vector<std::string>& symbols) {
  std::vector<std::string> records;
  for (const std::string& symbol : symbols)
    records.push_back(makeRecord(positionsLayout(), {symbol, "S"}));
  return records;
}

const char* engineName(Engine engine) {
  return engine == Engine::kPostgres ? "PostgreSQL" : "SQLite";
}

void makeEmptyRecordFile(Engine engine, const std::string& path) {
  // Removing the old file first means a name reused by an earlier test starts out empty.
  std::filesystem::remove(path);
  // For SQLite, the writer creates the file itself, so the name only needs to be empty.
  if (engine == Engine::kSqlite) return;
  std::string problem;
  bool installed = false;
  if (!postgres::testing::pointAtNewTable(path, problem, installed)) {
    // GTEST_SKIP and FAIL return only from this helper, which is why the caller must check
    // afterwards.
    if (!installed) GTEST_SKIP() << problem;
    FAIL() << problem;
  }
}

std::size_t recordCount(const std::string& path, Status& status) {
  std::unique_ptr<RecordFile> file = openRecordFile(path, status);
  if (!file) return 0;
  std::string_view record, key;
  std::size_t count = 0;
  // Searching for a key greater than or equal to the empty key starts at the first record. The
  // loop stops at the first status that is not kOk, normally the end of file, and leaves that
  // status in `status`.
  for (status = file->getGreaterOrEqual(1, "", record, key); status == kOk;
       status = file->getNext(record, key)) {
    ++count;
  }
  return count;
}

std::vector<std::string> historyRows(const std::string& path) {
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile(path, status);
  std::vector<std::string> rows;
  if (!file) return rows;
  std::string_view record, key;
  for (status = file->getGreaterOrEqual(2, "", record, key); status == kOk;
       status = file->getNext(record, key)) {
    auto trimmed = [&](std::size_t at, std::size_t width) {
      std::string field(record.substr(at, width));
      return field.substr(0, field.find_last_not_of(' ') + 1);
    };
    // Fields at offsets 0, 7 and 17 with widths 7, 10 and 7 are taken, and each is trimmed of
    // trailing blanks.
    rows.push_back(trimmed(0, 7) + " " + trimmed(7, 10) + " " + trimmed(17, 7));
  }
  return rows;
}

void writeRecords(const std::string& path, const RecordLayout& layout,
                  const std::vector<std::string>& records) {
  std::string error;
  std::unique_ptr<RecordWriter> writer = openRecordWriter(path, layout, error);
  ASSERT_TRUE(writer) << error;
  for (const std::string& record : records) ASSERT_TRUE(writer->add(record, error)) << error;
  ASSERT_TRUE(writer->commit(error)) << error;
}

void dieInTheLog(const std::string& path, bool committed) {
  pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A copy of the first record under an id no record has.
    std::string sql =
        "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; BEGIN;"
        " CREATE TEMP TABLE copy AS SELECT * FROM record LIMIT 1;"
        " UPDATE copy SET id = id + 1000000; INSERT INTO record SELECT * FROM copy;";
    if (committed) sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // _exit also skips atexit handlers and the stdio buffers the child inherited, so nothing of
    // the parent's is flushed twice.
    _exit(0);  // no close: the log stays as it is
  }
  int status = 0;
  // Waiting makes sure the log is in place before the test goes on.
  waitpid(child, &status, 0);
}

long storedRecordCount(const std::string& path) {
  sqlite3* db = nullptr;
  long count = -1;
  // The file is opened read-only, and count stays -1 if the open, prepare or step fails.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM record", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  // SQLite hands back a handle even when the open fails, and closing it frees that handle.
  sqlite3_close(db);
  return count;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // An unopened stream copies nothing, so an unreadable file gives "".
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace pf::recordmanager::testing
