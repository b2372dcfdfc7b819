#include "recordmanager/sqlite_record_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/directory_lock.h"
#include "recordmanager/sqlite_schema.h"

namespace pf::recordmanager {

namespace {

// A temporary file is NAME.import-R-C: R is 16 random hex digits and C
// 8 hex digits of a hash of NAME and R. Only a name that carries its
// check is taken for a leftover of a writer, so that no file a user named
// alike is ever removed.
constexpr std::string_view kTemporaryMark = ".import-";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kCheckDigits = 8;

std::string sqliteError(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

Database openReadWrite(const std::string& path, std::string& error) {
  sqlite3* raw = nullptr;
  // A name that has become a symbolic link since it was checked or made
  // is refused, never written through.
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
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
  // Only a program that changes a file in place, not one of ours, can
  // keep it busy; wait a while for it.
  sqlite3_busy_timeout(raw, 5000);
  return db;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name whose file is to change: a symbolic link is followed, so that
// the link stays and its file gets the records.
std::string realName(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::error_code failed;
  std::filesystem::path target = std::filesystem::canonical(path, failed);
  return failed ? path : target.string();
}

std::string hexDigits(std::uint64_t value, std::size_t count) {
  std::string digits(count, '0');
  for (std::size_t i = count; i-- > 0; value >>= 4) digits[i] = "0123456789abcdef"[value & 15];
  return digits;
}

// The check C of the temporary name NAME.import-R-C (FNV-1a).
std::string nameCheck(std::string_view base, std::string_view random) {
  std::uint32_t hash = 2166136261u;
  for (std::string_view part : {base, std::string_view("\0", 1), random}) {
    for (char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return hexDigits(hash, kCheckDigits);
}

// A new empty file beside `path` with permissions `mode`, made
// exclusively under a checked unguessable name; never through a link.
std::string makeTemporaryFile(const std::string& path, mode_t mode, std::string& error) {
  const std::string base = baseNameOf(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != sizeof value) break;
    const std::string random = hexDigits(value, kRandomDigits);
    std::string name = path + std::string(kTemporaryMark) + random + "-" + nameCheck(base, random);
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    ::fchmod(fd, mode);  // not narrowed by the umask
    ::close(fd);
    return name;
  }
  error = "cannot create a file beside " + path + ": " + std::strerror(errno);
  return {};
}

bool syncPath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

bool isHex(std::string_view digits) {
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// True for a temporary file of `base` (NAME.import-R-C with its check),
// and for SQLite's files beside it.
bool isTemporaryOf(const std::string& base, std::string_view name) {
  std::string prefix = base + std::string(kTemporaryMark);
  if (!name.starts_with(prefix)) return false;
  std::string_view rest = name.substr(prefix.size());
  if (rest.size() < kRandomDigits + 1 + kCheckDigits || rest[kRandomDigits] != '-') return false;
  std::string_view random = rest.substr(0, kRandomDigits);
  if (!isHex(random) || rest.substr(kRandomDigits + 1, kCheckDigits) != nameCheck(base, random))
    return false;
  rest.remove_prefix(kRandomDigits + 1 + kCheckDigits);
  return rest.empty() || rest == "-journal" || rest == "-wal" || rest == "-shm";
}

}  // namespace

std::unique_ptr<SqliteRecordWriter> SqliteRecordWriter::open(const std::string& path,
                                                             const RecordLayout& layout,
                                                             std::string& error, Target target) {
  const bool newFileOnly = target == Target::kNewFileOnly;
  std::unique_ptr<SqliteRecordWriter> writer(
      new SqliteRecordWriter(layout, newFileOnly ? path : realName(path)));
  if (!writer->lockDirectory(error)) return nullptr;
  writer->removeLeftovers();
  struct stat info;
  if (newFileOnly) {
    const bool taken = ::lstat(path.c_str(), &info) == 0;
    if (taken || errno != ENOENT) {
      error = taken ? path + " already exists"
                    : "cannot look for " + path + ": " + std::strerror(errno);
      return nullptr;
    }
    return writer->startFrom(false, error) ? std::move(writer) : nullptr;
  }
  bool exists = ::stat(writer->path_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    error = path + " is not a file";
    return nullptr;
  }
  // A link whose file is missing is not followed to make one.
  if (!exists && ::lstat(writer->path_.c_str(), &info) == 0) {
    error = path + " is a symbolic link to a file that does not exist";
    return nullptr;
  }
  if (!writer->startFrom(exists, error)) return nullptr;
  return writer;
}

SqliteRecordWriter::SqliteRecordWriter(RecordLayout layout, std::string path)
    : layout_(std::move(layout)), path_(std::move(path)), directory_(directoryOf(path_)) {
  for (int number : storedKeys(layout_)) storedKeys_.push_back(layout_.key(number));
  encoded_.resize(storedKeys_.size());
}

SqliteRecordWriter::~SqliteRecordWriter() {
  insert_.reset();
  if (!committed_ && db_) execute(db_.get(), "ROLLBACK");
  db_.reset();
  source_.reset();
  if (!committed_ && !temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
  if (directoryLock_ >= 0) ::close(directoryLock_);  // releases the lock
}

bool SqliteRecordWriter::lockDirectory(std::string& error) {
  const int failure = platform::lockHostDirectory(directory_, true, directoryLock_);
  if (failure == 0) return true;
  error = "cannot lock the directory of " + path_ + ": " + std::strerror(failure);
  return false;
}

void SqliteRecordWriter::removeLeftovers() {
  // Under the lock no other writer's temporary file exists: these are
  // left by runs that were killed.
  std::error_code failed;
  const std::string base = baseNameOf(path_);
  for (const auto& entry : std::filesystem::directory_iterator(directory_, failed)) {
    if (isTemporaryOf(base, entry.path().filename().string()))
      std::filesystem::remove(entry.path(), failed);
  }
}

bool SqliteRecordWriter::startFrom(bool exists, std::string& error) {
  struct stat info;
  mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = exists && ::stat(path_.c_str(), &info) == 0 ? info.st_mode & 07777 : 0666 & ~mask;
  temporaryPath_ = makeTemporaryFile(path_, mode, error);
  if (temporaryPath_.empty()) return false;
  if (!(db_ = openReadWrite(temporaryPath_, error))) return false;
  sqlite3* db = db_.get();
  // Nobody else knows the temporary file and it is thrown away on
  // failure, so it needs no journal; commit() syncs it before renaming.
  // A large cache keeps the index pages of a big import in memory.
  execute(db,
          "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
          "PRAGMA cache_size = -262144");
  replacing_ = exists;
  if (exists && !copyExisting(error)) return false;
  if (execute(db, "BEGIN") != SQLITE_OK || (!exists && createSchema(db, layout_) != SQLITE_OK) ||
      createRecordView(db, layout_) != SQLITE_OK) {
    error = sqliteError(db, "cannot " + std::string(exists ? "write " : "create ") + path_);
    return false;
  }
  return readNextId(error) && prepareInsert(error);
}

bool SqliteRecordWriter::copyExisting(std::string& error) {
  // Read-write, so that SQLite first undoes a change some other program
  // left half made; the read transaction keeps such programs from
  // changing the file until it has been replaced.
  if (!(source_ = openReadWrite(path_, error))) return false;
  sqlite3* source = source_.get();
  if (execute(source, "BEGIN") != SQLITE_OK) {
    error = sqliteError(source, "cannot read " + path_);
    return false;
  }
  RecordLayout stored;
  std::string problem;
  if (loadLayout(source, stored, problem) != kOk) {
    error = path_ + " is not a record file of ours (" + problem + ")";
    return false;
  }
  if (!(stored == layout_)) {
    error = path_ + " holds " + stored.recordType + "s, not " + layout_.recordType + "s";
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(db_.get(), "main", source, "main");
  int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
  int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE || finished != SQLITE_OK) {
    error = sqliteError(db_.get(), "cannot copy " + path_);
    return false;
  }
  // A copy of a file in write-ahead-log mode would be one as well; ours
  // are read without that log.
  execute(db_.get(), "PRAGMA journal_mode = DELETE; PRAGMA journal_mode = OFF");
  return true;
}

bool SqliteRecordWriter::prepareInsert(std::string& error) {
  std::string columns = "id, data", values = "?1, ?2";
  for (std::size_t i = 0; i < storedKeys_.size(); ++i) {
    columns += ", " + keyColumn(storedKeys_[i]->number);
    values += ", ?" + std::to_string(i + 3);
  }
  int rc = SQLITE_OK;
  insert_ = prepare(db_.get(), "INSERT INTO record(" + columns + ") VALUES(" + values + ")", rc);
  if (!insert_) error = sqliteError(db_.get(), "cannot prepare to write " + path_);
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
  db_.reset();
  bool placed = putInPlace(error);
  source_.reset();
  if (!placed) return false;
  committed_ = true;
  return true;
}

bool SqliteRecordWriter::putInPlace(std::string& error) {
  // The data must be on disk before the name leads to it, and the name
  // on disk before the records count as added.
  if (!syncPath(temporaryPath_)) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  if (replacing_) {
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
      error = "cannot put " + path_ + " in place: " + std::strerror(errno);
      return false;
    }
  } else if (::link(temporaryPath_.c_str(), path_.c_str()) != 0) {
    // link() never replaces a file, unlike rename().
    error = errno == EEXIST ? path_ + " was created by another program meanwhile"
                            : "cannot put " + path_ + " in place: " + std::strerror(errno);
    return false;
  } else {
    ::unlink(temporaryPath_.c_str());
  }
  temporaryPath_.clear();
  if (!syncPath(directory_)) {
    // The records are in the file, but a power cut could still undo the
    // rename: say so rather than claim success or failure.
    committed_ = true;
    error = "the records were added to " + path_ +
            ", but syncing its directory failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pf::recordmanager
