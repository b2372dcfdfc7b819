#include "suite/database_records.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/host_files.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/postgres/postgres_connection.h"
#include "recordmanager/postgres/postgres_record_file.h"

namespace pf::suite {
namespace {

namespace pg = recordmanager::postgres;
using recordmanager::RecordLayout;
using recordmanager::Status;

constexpr std::size_t kCopyChunk = 1 << 16;

// Where the records of `pointer` are, in few words: "table history on
// service office", "table port on host db1, port 5432, database pf".
std::string shortPlace(const pg::PointerFile& pointer) {
  const std::string place = pointer.description();
  constexpr std::string_view kServer = " on the PostgreSQL server (";
  const std::size_t at = place.find(kServer);
  if (at == std::string::npos || !place.ends_with(')')) return place;
  const std::string server =
      place.substr(at + kServer.size(), place.size() - at - kServer.size() - 1);
  return place.substr(0, at) + (server.starts_with("as ") ? " on the server " : " on ") + server;
}

// `error` with the place of `pointer` put in few words, so that a line of
// the screen holds what went wrong and where.
std::string shortened(std::string error, const pg::PointerFile& pointer) {
  const std::string place = "the " + pointer.description();
  for (std::size_t at; (at = error.find(place)) != std::string::npos;)
    error.replace(at, place.size(), shortPlace(pointer));
  return error;
}

// Reads the data file `text` that names a table; false with `error` set.
bool readTableFile(std::string_view text, pg::PointerFile& pointer, std::string& error) {
  std::string problem;
  if (pg::parsePointerFile(text, pointer, problem)) return true;
  error = "the file that names the table: " + problem;
  return false;
}

std::string statusText(Status status) { return "status " + std::to_string(status); }

// One parameter's statement; its result, checked for `expected`.
pg::Result runWith(PGconn* connection, const char* sql, const std::string& value,
                   ExecStatusType expected = PGRES_TUPLES_OK) {
  const char* values[] = {value.c_str()};
  pg::Result result(PQexecParams(connection, sql, 1, nullptr, values, nullptr, nullptr, 0));
  if (result && PQresultStatus(result.get()) != expected) result.reset();
  return result;
}

// Makes the tables of `pointer` ready to take records of `layout`, in the
// transaction open on `connection`: checks the layout of tables that are
// there, creates them when they are not (`created`: they are then still
// to be indexed), and removes their records.
bool emptyTable(PGconn* connection, const pg::PointerFile& pointer, const RecordLayout& layout,
                bool& created, std::string& error) {
  if (!pg::findOrMakeTables(connection, pointer, layout, created, error)) return false;
  if (!pg::run(connection, "DELETE FROM " + pg::quotedIdentifier(pointer.table))) {
    error = pg::serverError(connection, pointer, "cannot remove the records of the");
    return false;
  }
  return true;
}

// `bytes` as COPY's text form of a bytea value: \\x and hex digits.
void appendBytea(std::string& line, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  line += "\\\\x";
  for (unsigned char c : bytes) {
    line += kHex[c >> 4];
    line += kHex[c & 15];
  }
}

// Copies every record of the record file `hostPath` into the table of
// `pointer`, in the order of key 0.
bool copyRecordsIn(PGconn* connection, const pg::PointerFile& pointer, const RecordLayout& layout,
                   const std::string& hostPath, std::string& error) {
  Status status = recordmanager::kOk;
  std::unique_ptr<recordmanager::RecordFile> file = recordmanager::openRecordFile(hostPath, status);
  if (!file) {
    error = "the backup's records for the " + pointer.description() + " cannot be opened (" +
            statusText(status) + ")";
    return false;
  }
  const std::vector<int> keys = recordmanager::storedKeys(layout);
  std::string columns = "data";
  for (int number : keys) columns += ", " + pg::keyColumnName(number);
  pg::Result started(PQexec(
      connection,
      ("COPY " + pg::quotedIdentifier(pointer.table) + "(" + columns + ") FROM STDIN").c_str()));
  if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) {
    error = pg::serverError(connection, pointer, "cannot write to the");
    return false;
  }
  std::string buffer, key;
  bool sent = true;
  std::string_view record, foundKey;
  std::size_t count = 0;
  for (status = file->getGreaterOrEqual(0, "", record, foundKey);
       status == recordmanager::kOk && sent; status = file->getNext(record, foundKey)) {
    ++count;
    appendBytea(buffer, record);
    for (int number : keys) {
      const recordmanager::KeyDefinition& definition = *layout.key(number);
      recordmanager::extractKey(definition, record, key);
      buffer += '\t';
      appendBytea(buffer, recordmanager::encodeKey(definition, key));
    }
    buffer += '\n';
    if (buffer.size() >= kCopyChunk) {
      sent = PQputCopyData(connection, buffer.data(), static_cast<int>(buffer.size())) == 1;
      buffer.clear();
    }
  }
  if (sent && !buffer.empty())
    sent = PQputCopyData(connection, buffer.data(), static_cast<int>(buffer.size())) == 1;
  const bool readFailed = status != recordmanager::kOk && status != recordmanager::kEndOfFile;
  // A COPY cut short by an error message leaves nothing of it.
  if (PQputCopyEnd(connection, !readFailed && sent ? nullptr : "the records could not be read") !=
      1)
    sent = false;
  bool copied = true;
  while (pg::Result result{PQgetResult(connection)}) {
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) copied = false;
  }
  if (readFailed) {
    error = "the backup's record " + std::to_string(count + 1) + " for the " +
            pointer.description() + " cannot be read (" + statusText(status) + ")";
    return false;
  }
  if (!sent || !copied) {
    error = pg::serverError(connection, pointer, "cannot write to the");
    return false;
  }
  return true;
}

}  // namespace

std::size_t tableNameFileLimit() { return pg::kPointerFileLimit; }

bool namesTable(std::string_view firstBytes) { return pg::isPointerFile(firstBytes); }

std::string tablePlace(std::string_view text) {
  pg::PointerFile pointer;
  std::string problem;
  if (!namesTable(text) || !pg::parsePointerFile(text, pointer, problem)) return {};
  return shortPlace(pointer);
}

std::string tablePlaceOfFile(const std::string& hostPath) {
  // Only a regular file is read: a pipe or a device at the name never
  // holds the program up.
  std::string text;
  bool whole = false;
  if (platform::readRegularFile(hostPath, pg::kPointerFileLimit, text, whole) !=
          platform::FileRead::kRead ||
      !whole)
    return {};
  return tablePlace(text);
}

namespace {

// Writes the records of the table of `text` into a new record file at
// `hostPath`.
bool copyTableToFile(const pg::PointerFile& pointer, const RecordLayout& layout,
                     const std::string& hostPath, std::string& error) {
  Status status = recordmanager::kOk;
  std::unique_ptr<pg::PostgresRecordFile> table =
      pg::PostgresRecordFile::open(pointer, status, &error);
  if (!table) return false;
  if (!(table->layout() == layout)) {
    error = table->layout().recordType + " records, not " + layout.recordType + ", in " +
            shortPlace(pointer);
    return false;
  }
  {
    std::unique_ptr<recordmanager::RecordWriter> writer = recordmanager::openRecordWriter(
        hostPath, layout, error, recordmanager::WriteTarget::kNewFileOnly);
    if (!writer) return false;
    // One run along key 0 reads in one transaction: one state of the table.
    std::string_view record, key;
    std::size_t count = 0;
    bool added = true;
    for (status = table->getGreaterOrEqual(0, "", record, key);
         status == recordmanager::kOk && (added = writer->add(record, error));
         status = table->getNext(record, key)) {
      ++count;
    }
    if (added && status != recordmanager::kEndOfFile) {
      error = "record " + std::to_string(count + 1) + " of the " + pointer.description() +
              " cannot be read (" + statusText(status) + ")";
    }
    return added && status == recordmanager::kEndOfFile && writer->commit(error);
  }
}

}  // namespace

bool recordFileOfTable(std::string_view text, const RecordLayout& layout, std::string& bytes,
                       std::string& error) {
  pg::PointerFile pointer;
  if (!readTableFile(text, pointer, error)) return false;
  std::error_code failure;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(failure);
  std::string name = (temporary / "pf-backup-XXXXXX").string();
  if (failure || !::mkdtemp(name.data())) {
    error = "no temporary directory for the records of " + shortPlace(pointer);
    return false;
  }
  const std::string path = name + "/records.dat";
  bool read = copyTableToFile(pointer, layout, path, error);
  if (!read) error = shortened(error, pointer);
  if (read) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      error = "the records of " + shortPlace(pointer) + " cannot be read back from " + path;
      read = false;
    }
  }
  std::filesystem::remove_all(name, failure);
  return read;
}

namespace {

// Opens a transaction on `connection` and takes in it the writers' lock
// of each table of `pointers` (all on that connection's server): the lock
// writers of a table take turns by (see the engine's writer), in the
// order of the tables' names, so that two takers of several never wait
// for each other. Waits at most `wait` for each; `busy` then set.
bool takeWritersLocks(PGconn* connection, std::vector<const pg::PointerFile*> pointers,
                      std::chrono::milliseconds wait, bool& busy, std::string& error) {
  busy = false;
  std::sort(pointers.begin(), pointers.end(),
            [](const pg::PointerFile* a, const pg::PointerFile* b) { return a->table < b->table; });
  const std::string timeout = std::to_string(std::max<long long>(wait.count(), 1)) + "ms";
  if (!pg::run(connection, "BEGIN") ||
      !runWith(connection, "SELECT set_config('lock_timeout', $1, true)", timeout)) {
    error = pg::serverError(connection, *pointers[0], "cannot lock the");
    return false;
  }
  for (const pg::PointerFile* pointer : pointers) {
    const std::string name = "pfsuite " + pointer->table;
    const char* values[] = {name.c_str()};
    pg::Result locked(PQexecParams(connection, "SELECT pg_advisory_xact_lock(hashtext($1))", 1,
                                   nullptr, values, nullptr, nullptr, 0));
    if (locked && PQresultStatus(locked.get()) == PGRES_TUPLES_OK) continue;
    const char* state = locked ? PQresultErrorField(locked.get(), PG_DIAG_SQLSTATE) : nullptr;
    busy = state && std::string_view(state) == "55P03";  // lock_not_available
    error = busy ? "" : pg::serverError(connection, *pointer, "cannot lock the");
    return false;
  }
  // Whatever comes after waits as it would have.
  if (!runWith(connection, "SELECT set_config('lock_timeout', $1, true)", "0")) {
    error = pg::serverError(connection, *pointers[0], "cannot lock the");
    return false;
  }
  return true;
}

// refillTables on the tables of `pointers`, all on one server.
bool refillTablesOfServer(std::span<const TableRefill> tables,
                          const std::vector<pg::PointerFile>& pointers,
                          std::chrono::milliseconds wait, bool& busy, std::string& error) {
  pg::Connection connection = pg::connect(pointers[0], error);
  if (!connection) return false;
  PGconn* c = connection.get();
  std::vector<const pg::PointerFile*> locked;
  for (const pg::PointerFile& pointer : pointers) locked.push_back(&pointer);
  if (!takeWritersLocks(c, locked, wait, busy, error)) return false;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    bool created = false;
    if (!emptyTable(c, pointers[i], tables[i].layout, created, error) ||
        !copyRecordsIn(c, pointers[i], tables[i].layout, tables[i].hostPath, error)) {
      return false;  // the connection's end rolls the transaction back
    }
    // A table made here is indexed once filled, as a writer's new table is.
    if (created && !pg::run(c, pg::createIndexesSql(pointers[i].table, tables[i].layout))) {
      error = pg::serverError(c, pointers[i], "cannot index the");
      return false;
    }
  }
  pg::Result committed(PQexec(c, "COMMIT"));
  if (!committed || PQresultStatus(committed.get()) != PGRES_COMMAND_OK ||
      std::string_view(PQcmdStatus(committed.get())) != "COMMIT") {
    error = pg::serverError(c, pointers[0], "cannot commit the records of the");
    return false;
  }
  return true;
}

}  // namespace

bool whileWritersWait(std::span<const std::string> tableFiles, std::chrono::milliseconds wait,
                      bool& busy, std::string& error, const std::function<bool()>& work) {
  busy = false;
  std::vector<pg::PointerFile> pointers(tableFiles.size());
  for (std::size_t i = 0; i < tableFiles.size(); ++i) {
    if (!readTableFile(tableFiles[i], pointers[i], error)) return false;
  }
  // One connection, and one transaction holding the locks, per server.
  std::vector<pg::Connection> connections;
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j)
      seen = seen || pointers[j].connection == pointers[i].connection;
    if (seen) continue;
    std::vector<const pg::PointerFile*> ofServer;
    for (const pg::PointerFile& pointer : pointers) {
      if (pointer.connection == pointers[i].connection) ofServer.push_back(&pointer);
    }
    pg::Connection connection = pg::connect(pointers[i], error);
    if (!connection || !takeWritersLocks(connection.get(), ofServer, wait, busy, error)) {
      error = shortened(error, pointers[i]);
      return false;
    }
    connections.push_back(std::move(connection));
  }
  // The connections' end rolls their transactions back and lets the
  // locks go.
  return work();
}

bool refillTables(std::span<const TableRefill> tables, std::chrono::milliseconds wait, bool& busy,
                  std::string& error) {
  busy = false;
  if (tables.empty()) return true;
  std::vector<pg::PointerFile> pointers(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (!readTableFile(tables[i].tableFile, pointers[i], error)) return false;
    if (pointers[i].connection != pointers[0].connection) {
      error = "tables on two servers are not restored together";
      return false;
    }
  }
  if (refillTablesOfServer(tables, pointers, wait, busy, error)) return true;
  for (const pg::PointerFile& pointer : pointers) error = shortened(error, pointer);
  return false;
}

}  // namespace pf::suite
