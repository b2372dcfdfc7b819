#include "recordmanager/sqlite_record_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "recordmanager/sqlite_schema.h"

namespace pf::recordmanager {

namespace {

std::string sqliteError(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

Database openReadWrite(const std::string& path, std::string& error) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(literalPath(path).c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) {
    error = sqliteError(raw, "cannot open " + path);
    return nullptr;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // Readers hold no lock for long (see SqliteRecordFile); wait them out.
  sqlite3_busy_timeout(raw, 5000);
  // A large cache keeps the index pages of a big import in memory.
  execute(raw, "PRAGMA cache_size = -262144");
  return db;
}

// A new empty file beside `path`, readable like any file we create.
std::string makeTemporaryFile(const std::string& path, std::string& error) {
  std::string name = path + ".new-XXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot create a file beside " + path + ": " + std::strerror(errno);
    return {};
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  return name;
}

bool syncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<SqliteRecordWriter> SqliteRecordWriter::open(const std::string& path,
                                                             const RecordLayout& layout,
                                                             std::string& error) {
  struct stat info;
  bool exists = ::stat(path.c_str(), &info) == 0;
  std::string temporary = exists ? std::string() : makeTemporaryFile(path, error);
  if (!exists && temporary.empty()) return nullptr;
  Database db = openReadWrite(exists ? path : temporary, error);
  std::unique_ptr<SqliteRecordWriter> writer;
  if (db) writer.reset(new SqliteRecordWriter(std::move(db), layout, path, temporary));
  if (!writer) {
    if (!temporary.empty()) std::remove(temporary.c_str());
    return nullptr;
  }
  return writer->begin(error) ? std::move(writer) : nullptr;
}

SqliteRecordWriter::SqliteRecordWriter(Database db, RecordLayout layout, std::string path,
                                       std::string temporaryPath)
    : db_(std::move(db)),
      layout_(std::move(layout)),
      path_(std::move(path)),
      temporaryPath_(std::move(temporaryPath)) {
  for (int number : storedKeys(layout_)) storedKeys_.push_back(layout_.key(number));
  encoded_.resize(storedKeys_.size());
}

SqliteRecordWriter::~SqliteRecordWriter() {
  insert_.reset();
  if (!committed_) execute(db_.get(), "ROLLBACK");
  db_.reset();
  if (!committed_ && !temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

bool SqliteRecordWriter::begin(std::string& error) {
  sqlite3* db = db_.get();
  if (!temporaryPath_.empty()) {
    // Nobody else knows the temporary file and it is thrown away on
    // failure, so it needs no journal; commit() syncs it before renaming.
    execute(db,
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE");
    if (execute(db, "BEGIN") != SQLITE_OK || createSchema(db, layout_) != SQLITE_OK) {
      error = sqliteError(db, "cannot create " + path_);
      return false;
    }
  } else {
    if (execute(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
      error = sqliteError(db, "cannot write " + path_);
      return false;
    }
    RecordLayout stored;
    std::string problem;
    if (loadLayout(db, stored, problem) != kOk) {
      error = path_ + " is not a record file of ours (" + problem + ")";
      return false;
    }
    if (!(stored == layout_)) {
      error = path_ + " holds " + stored.recordType + "s, not " + layout_.recordType + "s";
      return false;
    }
  }
  if (!readNextId(error)) return false;
  std::string columns = "id, data", values = "?1, ?2";
  for (std::size_t i = 0; i < storedKeys_.size(); ++i) {
    columns += ", " + keyColumn(storedKeys_[i]->number);
    values += ", ?" + std::to_string(i + 3);
  }
  int rc = SQLITE_OK;
  insert_ = prepare(db, "INSERT INTO record(" + columns + ") VALUES(" + values + ")", rc);
  if (!insert_) error = sqliteError(db, "cannot prepare to write " + path_);
  return insert_ != nullptr;
}

bool SqliteRecordWriter::readNextId(std::string& error) {
  // One pass over the records when adding to a file; ids are not indexed
  // because only this needs them.
  int rc = SQLITE_OK;
  Statement statement = prepare(db_.get(), "SELECT max(id) FROM record", rc);
  if (statement && (rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    nextId_ = sqlite3_column_int64(statement.get(), 0) + 1;
    return true;
  }
  error = sqliteError(db_.get(), "cannot read " + path_);
  return false;
}

bool SqliteRecordWriter::add(std::string_view record, std::string& error) {
  sqlite3_stmt* insert = insert_.get();
  sqlite3_bind_int64(insert, 1, nextId_++);
  sqlite3_bind_blob(insert, 2, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
  for (std::size_t i = 0; i < storedKeys_.size(); ++i) {
    extractKey(*storedKeys_[i], record, key_);
    encoded_[i] = encodeKey(*storedKeys_[i], key_);
    sqlite3_bind_blob(insert, static_cast<int>(i + 3), encoded_[i].data(),
                      static_cast<int>(encoded_[i].size()), SQLITE_STATIC);
  }
  int rc = sqlite3_step(insert);
  sqlite3_reset(insert);
  if (rc == SQLITE_DONE) return true;
  error = sqliteError(db_.get(), "cannot write " + path_);
  return false;
}

bool SqliteRecordWriter::commit(std::string& error) {
  insert_.reset();
  if (execute(db_.get(), "COMMIT") != SQLITE_OK) {
    error = sqliteError(db_.get(), "cannot write " + path_);
    return false;
  }
  committed_ = true;
  if (temporaryPath_.empty()) return true;
  db_.reset();
  // The data must be on disk before the name points at it.
  if (!syncFile(temporaryPath_) || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error = "cannot put " + path_ + " in place: " + std::strerror(errno);
    std::remove(temporaryPath_.c_str());
    return false;
  }
  syncFile(directoryOf(path_));
  return true;
}

}  // namespace pf::recordmanager
