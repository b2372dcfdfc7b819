#include "recordmanager/sqlite_record_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/directory_lock.h"
#include "platform/host_files.h"
#include "platform/quoted_value.h"
#include "platform/signal_blocker.h"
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

// SQLite's page cache of a writer, in KiB: an import of any size stays
// well within 64 MB. Pages beyond it go to the log (or the new file)
// early, which costs little.
constexpr int kCacheKilobytes = 16384;

// Turning the file to the write-ahead log and back needs a moment with no
// reader inside a read. While a try waits, a read that starts waits too
// (SQLite holds its pending lock), so a try waits at most
// kLockTryMilliseconds and the next comes as long after: reads go on
// meanwhile, well within their own wait of 300 ms. Readers hold the file
// for one run of records at a time, so the turn comes soon;
// kSettleSeconds bounds the wait.
constexpr int kLockTryMilliseconds = 50;
constexpr int kSettleSeconds = 30;

// Ids from 1 up to this one; a file's count or largest id beyond it is
// damage, and adding never overflows.
constexpr std::int64_t kIdLimit = std::int64_t{1} << 62;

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
    error = sqliteError(raw, "cannot open " + platform::quotedPath(path));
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
  error = "cannot create a file beside " + platform::quotedPath(path) + ": " + std::strerror(errno);
  return {};
}

// Runs `sql`, a PRAGMA that answers one row, until it answers `wanted`.
// It is tried again, for up to kSettleSeconds, while the file is busy:
// SQLITE_BUSY, or a checkpoint that answers 1.
bool pragmaUntil(sqlite3* db, const std::string& sql, const char* wanted) {
  sqlite3_busy_timeout(db, kLockTryMilliseconds);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSettleSeconds);
  bool done = false, busy = false;
  do {
    int rc = SQLITE_OK;
    Statement statement = prepare(db, sql, rc);
    if (statement) rc = sqlite3_step(statement.get());
    const unsigned char* answer =
        rc == SQLITE_ROW ? sqlite3_column_text(statement.get(), 0) : nullptr;
    done = answer && std::strcmp(reinterpret_cast<const char*>(answer), wanted) == 0;
    busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ||
           (answer && std::strcmp(reinterpret_cast<const char*>(answer), "1") == 0);
    statement.reset();  // holds nothing while it sleeps
    // Reads that waited for this try go on meanwhile.
    if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(kLockTryMilliseconds));
  } while (busy && std::chrono::steady_clock::now() < deadline);
  sqlite3_busy_timeout(db, 5000);
  return done;
}

// The records of an import into a file that exists wait here until the
// commit: at most this many bytes in memory, the rest in a file without a
// name beside the record file (so on its file system, and gone with the
// process).
constexpr std::size_t kStageBufferBytes = 1 << 20;

// A new file without a name in `directory`; -1 with `error` set when none
// can be made. Where the file system cannot make one, a temporary name
// beside `path` is made and removed at once.
int openStagingFile(const std::string& directory, const std::string& path, std::string& error) {
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  const std::string name = makeTemporaryFile(path, 0600, error);
  if (name.empty()) return -1;
  fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) error = "cannot open " + name + ": " + std::strerror(errno);
  ::unlink(name.c_str());
  return fd;
}

// The bytes of a staged change before its record or key.
constexpr std::size_t kChangeHeader = 4;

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

std::vector<std::string> SqliteRecordWriter::sideFiles(std::string_view name) {
  std::vector<std::string> names;
  for (std::string_view suffix : {"-journal", "-wal", "-shm"}) {
    names.push_back(std::string(name) + std::string(suffix));
  }
  return names;
}

bool SqliteRecordWriter::needsSettling(const std::string& path) {
  struct stat info;
  for (const std::string& side : sideFiles(path)) {
    if (::stat(side.c_str(), &info) == 0 && info.st_size > 0) return true;
  }
  // A file in the log's mode (bytes 18 and 19 of the header are 2) is not
  // at rest even with an empty log.
  std::string header;
  bool whole = false;
  return platform::readRegularFile(path, 20, header, whole) == platform::FileRead::kRead &&
         header.size() == 20 && header[18] == 2 && header[19] == 2;
}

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
      error = taken ? platform::quotedPath(path) + " already exists"
                    : "cannot look for " + platform::quotedPath(path) + ": " + std::strerror(errno);
      return nullptr;
    }
    return writer->startNew(error) ? std::move(writer) : nullptr;
  }
  bool exists = ::stat(writer->path_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    error = platform::quotedPath(path) + " is not a file";
    return nullptr;
  }
  // A link whose file is missing is not followed to make one.
  if (!exists && ::lstat(writer->path_.c_str(), &info) == 0) {
    error = platform::quotedPath(path) + " is a symbolic link to a file that does not exist";
    return nullptr;
  }
  if (!(exists ? writer->startExisting(error) : writer->startNew(error))) return nullptr;
  return writer;
}

SqliteRecordWriter::SqliteRecordWriter(RecordLayout layout, std::string path)
    : layout_(std::move(layout)), path_(std::move(path)), directory_(directoryOf(path_)) {
  for (int number : storedKeys(layout_)) storedKeys_.push_back(layout_.key(number));
  encoded_.resize(storedKeys_.size());
}

SqliteRecordWriter::~SqliteRecordWriter() {
  if (staged_ >= 0) ::close(staged_);
  insert_.reset();
  removes_.clear();
  if (!committed_ && db_) execute(db_.get(), "ROLLBACK");
  std::string ignored;
  if (!committed_ && inLog_) settle(ignored);
  db_.reset();
  if (!committed_ && !temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
  if (directoryLock_ >= 0) ::close(directoryLock_);  // releases the lock
}

bool SqliteRecordWriter::lockDirectory(std::string& error) {
  const int failure = platform::lockHostDirectory(directory_, true, directoryLock_);
  if (failure == 0) return true;
  error =
      "cannot lock the directory of " + platform::quotedPath(path_) + ": " + std::strerror(failure);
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

bool SqliteRecordWriter::startNew(std::string& error) {
  temporaryPath_ = makeTemporaryFile(path_, platform::newFileMode(), error);
  if (temporaryPath_.empty()) return false;
  if (!(db_ = openReadWrite(temporaryPath_, error))) return false;
  sqlite3* db = db_.get();
  // Nobody else knows the temporary file and it is thrown away on
  // failure, so it needs no journal; commit() syncs it before linking it.
  execute(db,
          "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
          "PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -" +
              std::to_string(kCacheKilobytes));
  if (execute(db, "BEGIN") != SQLITE_OK || createSchema(db, layout_) != SQLITE_OK ||
      createRecordView(db, layout_) != SQLITE_OK) {
    error = sqliteError(db, "cannot create " + platform::quotedPath(path_));
    return false;
  }
  return readNextId(error) && prepareInsert(error);
}

bool SqliteRecordWriter::startExisting(std::string& error) {
  dropForeignLog();
  // Read-write, so that SQLite first undoes a change some other program
  // left half made, or applies the log of a writer that was killed after
  // its commit.
  if (!(db_ = openReadWrite(path_, error))) return false;
  sqlite3* db = db_.get();
  RecordLayout stored;
  std::string problem;
  if (Status status = loadLayout(db, stored, problem); status != kOk) {
    error = status == kNotRecordFile
                ? platform::quotedPath(path_) + " is not a record file of ours (" + problem + ")"
                : sqliteError(db, "cannot read " + platform::quotedPath(path_));
    return false;
  }
  if (!(stored == layout_)) {
    error = platform::quotedPath(path_) + " holds " + stored.recordType + "s, not " +
            layout_.recordType + "s";
    return false;
  }
  // Nothing in the file changes before commit().
  staged_ = openStagingFile(directory_, path_, error);
  return staged_ >= 0;
}

void SqliteRecordWriter::dropForeignLog() {
  // A writer turns the file to the log (bytes 18 and 19 of the header
  // become 2) before it writes a page to the log, and removes the log
  // before it turns the file back. So a log beside a file in rollback
  // mode belongs to another file that had this name (one restored from a
  // copy replaced it), and SQLite would apply it to this one.
  char header[20] = {};
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  if (!file) return;
  const bool rollbackMode = std::fread(header, 1, sizeof header, file) == sizeof header &&
                            header[18] == 1 && header[19] == 1;
  std::fclose(file);
  if (!rollbackMode) return;
  for (const char* suffix : {"-wal", "-shm"}) ::unlink((path_ + suffix).c_str());
}

bool SqliteRecordWriter::prepareInsert(std::string& error) {
  std::string columns = "id, data", values = "?1, ?2";
  for (std::size_t i = 0; i < storedKeys_.size(); ++i) {
    columns += ", " + keyColumn(storedKeys_[i]->number);
    values += ", ?" + std::to_string(i + 3);
  }
  int rc = SQLITE_OK;
  insert_ = prepare(db_.get(), "INSERT INTO record(" + columns + ") VALUES(" + values + ")", rc);
  if (!insert_)
    error = sqliteError(db_.get(), "cannot prepare to write " + platform::quotedPath(path_));
  return insert_ != nullptr;
}

bool SqliteRecordWriter::readNextId(std::string& error) {
  // The id the next record gets is kept in next_record, beside the
  // device and inode numbers of the file it was kept for. A file that
  // another program made anew from it (an earlier pfdata, which added
  // records without keeping the id, or a copy put back) has other
  // numbers; such a file, and one made before the id was kept, gets it
  // counted again, from one pass over its records (ids are not indexed
  // because only this needs them).
  sqlite3* db = db_.get();
  struct stat info;
  const std::string& file = temporaryPath_.empty() ? path_ : temporaryPath_;
  if (::stat(file.c_str(), &info) != 0) {
    error = "cannot read " + platform::quotedPath(path_) + ": " + std::strerror(errno);
    return false;
  }
  device_ = static_cast<std::int64_t>(info.st_dev);
  inode_ = static_cast<std::int64_t>(info.st_ino);
  int rc = SQLITE_OK;
  Statement kept = prepare(db, "SELECT id, device, inode FROM next_record", rc);
  if (kept && (rc = sqlite3_step(kept.get())) == SQLITE_ROW &&
      sqlite3_column_type(kept.get(), 0) == SQLITE_INTEGER &&
      sqlite3_column_int64(kept.get(), 1) == device_ &&
      sqlite3_column_int64(kept.get(), 2) == inode_) {
    nextId_ = sqlite3_column_int64(kept.get(), 0);
    if (nextId_ >= 1 && nextId_ < kIdLimit) return true;
  }
  kept.reset();
  Statement counted = prepare(db, "SELECT max(id) FROM record", rc);
  if (counted && (rc = sqlite3_step(counted.get())) == SQLITE_ROW) {
    const std::int64_t largest = sqlite3_column_int64(counted.get(), 0);
    counted.reset();
    if (largest < 0 || largest >= kIdLimit - 1) {
      error = platform::quotedPath(path_) + " is damaged: its record ids are out of range";
      return false;
    }
    nextId_ = largest + 1;
    if (execute(db,
                "DROP TABLE IF EXISTS next_record;"
                "CREATE TABLE next_record(id INTEGER NOT NULL, device INTEGER NOT NULL,"
                " inode INTEGER NOT NULL); INSERT INTO next_record VALUES(0, 0, 0)") == SQLITE_OK)
      return true;
  }
  error = sqliteError(db, "cannot read " + platform::quotedPath(path_));
  return false;
}

bool SqliteRecordWriter::keepNextId() {
  return execute(db_.get(), "UPDATE next_record SET id = " + std::to_string(nextId_) +
                                ", device = " + std::to_string(device_) +
                                ", inode = " + std::to_string(inode_)) == SQLITE_OK;
}

bool SqliteRecordWriter::add(std::string_view record, std::string& error) {
  return staged_ >= 0 ? stage(Change::kAdd, 0, record, error)
                      : apply(Change::kAdd, 0, record, error);
}

bool SqliteRecordWriter::put(std::string_view record, int keyNumber, std::string& error) {
  if (!storedKey(keyNumber, error)) return false;
  return staged_ >= 0 ? stage(Change::kPut, keyNumber, record, error)
                      : apply(Change::kPut, keyNumber, record, error);
}

bool SqliteRecordWriter::remove(int keyNumber, std::string_view key, std::string& error) {
  KeyRange range;
  if (!prefixOf(keyNumber, key, range, error)) return false;
  return staged_ >= 0 ? stage(Change::kRemove, keyNumber, key, error)
                      : apply(Change::kRemove, keyNumber, key, error);
}

bool SqliteRecordWriter::stored(int keyNumber, std::string_view key, std::size_t most,
                                std::vector<std::string>& records, std::string& error) {
  records.clear();
  KeyRange range;
  if (!prefixOf(keyNumber, key, range, error)) return false;
  const std::string column = keyColumn(layout_.storageKey(keyNumber));
  const std::string upTo = range.high.empty() ? "" : " AND " + column + " < ?2";
  int rc = SQLITE_OK;
  Statement select = prepare(db_.get(),
                             "SELECT data FROM record WHERE " + column + " >= ?1" + upTo +
                                 " ORDER BY " + column + ", id LIMIT ?3",
                             rc);
  if (!select) {
    error = sqliteError(db_.get(), "cannot read " + platform::quotedPath(path_));
    return false;
  }
  sqlite3_stmt* statement = select.get();
  sqlite3_bind_blob(statement, 1, range.low.data(), static_cast<int>(range.low.size()),
                    SQLITE_STATIC);
  if (!range.high.empty())
    sqlite3_bind_blob(statement, 2, range.high.data(), static_cast<int>(range.high.size()),
                      SQLITE_STATIC);
  sqlite3_bind_int64(statement, 3,
                     static_cast<sqlite3_int64>(std::min<std::size_t>(most, kIdLimit)));
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    if (size != layout_.recordLength()) {
      error = platform::quotedPath(path_) + " is damaged: a record is " + std::to_string(size) +
              " bytes long, not " + std::to_string(layout_.recordLength());
      return false;
    }
    records.emplace_back(bytes, size);
  }
  if (rc == SQLITE_DONE) return true;
  error = sqliteError(db_.get(), "cannot read " + platform::quotedPath(path_));
  return false;
}

const KeyDefinition* SqliteRecordWriter::storedKey(int keyNumber, std::string& error) const {
  const KeyDefinition* key = layout_.key(keyNumber);
  if (!key) error = platform::quotedPath(path_) + " has no key " + std::to_string(keyNumber);
  return key;
}

bool SqliteRecordWriter::prefixOf(int keyNumber, std::string_view key, KeyRange& range,
                                  std::string& error) const {
  const KeyDefinition* definition = storedKey(keyNumber, error);
  if (!definition) return false;
  range = prefixRange(*definition, key);
  if (!range.empty()) return true;
  error = platform::quotedPath(path_) + ": the key is not whole leading segments of key " +
          std::to_string(keyNumber);
  return false;
}

bool SqliteRecordWriter::deferPut(int keyNumber, const std::string& encoded) {
  // Only a new file made of puts along one key, so far: nothing was there
  // before, and a record can only replace one put earlier along that key.
  if (temporaryPath_.empty() || deferredKey_ == kNoneDeferred ||
      (deferredKey_ >= 0 && deferredKey_ != keyNumber))
    return false;
  deferredKey_ = keyNumber;
  if (putHashes_.size() < kMostPutHashes) {
    putHashes_.push_back(std::hash<std::string>{}(encoded));
  } else {
    mayRepeat_ = true;
  }
  return true;
}

bool SqliteRecordWriter::resolveDeferredPuts(std::string& error) {
  const int keyNumber = deferredKey_;
  deferredKey_ = kNoneDeferred;
  if (keyNumber < 0) return true;
  std::sort(putHashes_.begin(), putHashes_.end());
  mayRepeat_ =
      mayRepeat_ || std::adjacent_find(putHashes_.begin(), putHashes_.end()) != putHashes_.end();
  putHashes_ = {};
  if (!mayRepeat_) return true;
  // Of the records with one key value, the last put stays.
  const std::string column = keyColumn(layout_.storageKey(keyNumber));
  if (execute(db_.get(),
              "DELETE FROM record WHERE EXISTS (SELECT 1 FROM record AS later WHERE"
              " later." +
                  column + " = record." + column + " AND later.id > record.id)") != SQLITE_OK) {
    error = sqliteError(db_.get(), "cannot write " + platform::quotedPath(path_));
    return false;
  }
  const auto replaced = static_cast<std::size_t>(sqlite3_changes(db_.get()));
  counts_.added -= replaced;
  counts_.replaced += replaced;
  return true;
}

bool SqliteRecordWriter::apply(Change change, int keyNumber, std::string_view bytes,
                               std::string& error) {
  // Any other change comes after the puts made so far have replaced what
  // they would have, and ends the deferring.
  if (change != Change::kPut || (deferredKey_ >= 0 && keyNumber != deferredKey_)) {
    if (!resolveDeferredPuts(error)) return false;
  }
  switch (change) {
    case Change::kAdd:
      if (!insert(bytes, error)) return false;
      ++counts_.added;
      return true;
    case Change::kPut: {
      const KeyDefinition& key = *layout_.key(keyNumber);
      extractKey(key, bytes, key_);
      const std::string encoded = encodeKey(key, key_);
      if (deferPut(keyNumber, encoded)) {
        if (!insert(bytes, error)) return false;
        ++counts_.added;
        return true;
      }
      std::size_t removed = 0;
      if (!removeRange(keyNumber, encoded, encoded, removed, error) || !insert(bytes, error))
        return false;
      ++(removed > 0 ? counts_.replaced : counts_.added);
      return true;
    }
    case Change::kRemove: {
      const KeyRange range = prefixRange(*layout_.key(keyNumber), bytes);
      const std::string &low = range.low, &high = range.high;
      std::size_t removed = 0;
      if (!removeRange(keyNumber, low, high, removed, error)) return false;
      counts_.removed += removed;
      return true;
    }
  }
  return false;
}

bool SqliteRecordWriter::removeRange(int keyNumber, const std::string& low, const std::string& high,
                                     std::size_t& removed, std::string& error) {
  // low == high: the key equal to low; else from low to high, high
  // excluded (none when high is empty).
  const int column = layout_.storageKey(keyNumber);
  const int kind = low == high ? 0 : high.empty() ? 1 : 2;
  Statement& statement = removes_[{column, kind}];
  if (!statement) {
    const std::string name = keyColumn(column);
    const std::string where = kind == 0   ? name + " = ?1"
                              : kind == 1 ? name + " >= ?1"
                                          : name + " >= ?1 AND " + name + " < ?2";
    int rc = SQLITE_OK;
    statement = prepare(db_.get(), "DELETE FROM record WHERE " + where, rc);
    if (!statement) {
      error = sqliteError(db_.get(), "cannot prepare to write " + platform::quotedPath(path_));
      return false;
    }
  }
  sqlite3_stmt* remove = statement.get();
  sqlite3_bind_blob(remove, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
  if (kind == 2)
    sqlite3_bind_blob(remove, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(remove);
  sqlite3_reset(remove);
  if (rc != SQLITE_DONE) {
    error = sqliteError(db_.get(), "cannot write " + platform::quotedPath(path_));
    return false;
  }
  removed = static_cast<std::size_t>(sqlite3_changes(db_.get()));
  return true;
}

bool SqliteRecordWriter::insert(std::string_view record, std::string& error) {
  if (nextId_ >= kIdLimit) {
    error = "cannot write " + platform::quotedPath(path_) + ": its record ids are used up";
    return false;
  }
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
  error = sqliteError(db_.get(), "cannot write " + platform::quotedPath(path_));
  return false;
}

bool SqliteRecordWriter::stage(Change change, int keyNumber, std::string_view bytes,
                               std::string& error) {
  // One change: its kind, its key number and the length of its bytes
  // (two bytes, low first), then the record or key.
  stageBuffer_.push_back(static_cast<char>(change));
  stageBuffer_.push_back(static_cast<char>(keyNumber));
  stageBuffer_.push_back(static_cast<char>(bytes.size() & 0xff));
  stageBuffer_.push_back(static_cast<char>(bytes.size() >> 8));
  stageBuffer_.append(bytes);
  return stageBuffer_.size() < kStageBufferBytes || flushStaged(error);
}

bool SqliteRecordWriter::flushStaged(std::string& error) {
  std::string_view rest = stageBuffer_;
  while (!rest.empty()) {
    ssize_t written = ::write(staged_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = "cannot keep the records for " + platform::quotedPath(path_) + ": " +
              std::strerror(written < 0 ? errno : ENOSPC);
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  stageBuffer_.clear();
  return true;
}

bool SqliteRecordWriter::addStaged(std::string& error) {
  if (::lseek(staged_, 0, SEEK_SET) != 0) {
    error = "cannot read back the records for " + platform::quotedPath(path_) + ": " +
            std::strerror(errno);
    return false;
  }
  // Room for many changes, and always for the largest one.
  std::string chunk(kStageBufferBytes + kChangeHeader + 0x10000, '\0');
  std::size_t filled = 0;
  for (;;) {
    ssize_t got = ::read(staged_, chunk.data() + filled, chunk.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read back the records for " + platform::quotedPath(path_) + ": " +
              std::strerror(errno);
      return false;
    }
    filled += static_cast<std::size_t>(got);
    std::size_t at = 0;
    for (;;) {
      const std::string_view rest = std::string_view(chunk).substr(at, filled - at);
      if (rest.size() < kChangeHeader) break;
      const std::size_t size = static_cast<unsigned char>(rest[2]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(rest[3])) << 8;
      if (rest.size() < kChangeHeader + size) break;
      if (!apply(static_cast<Change>(rest[0]), static_cast<unsigned char>(rest[1]),
                 rest.substr(kChangeHeader, size), error))
        return false;
      at += kChangeHeader + size;
    }
    std::memmove(chunk.data(), chunk.data() + at, filled - at);
    filled -= at;
    if (got == 0) break;
  }
  if (filled == 0) return true;
  error =
      "cannot read back the records for " + platform::quotedPath(path_) + ": a record is cut short";
  return false;
}

bool SqliteRecordWriter::commit(std::string& error) {
  if (staged_ >= 0) return commitInPlace(error);
  if (!resolveDeferredPuts(error)) return false;
  insert_.reset();
  removes_.clear();
  sqlite3* db = db_.get();
  if (!keepNextId() || execute(db, "COMMIT") != SQLITE_OK) {
    error = sqliteError(db, "cannot write " + platform::quotedPath(path_));
    return false;
  }
  db_.reset();
  if (!putInPlace(error)) return false;
  committed_ = true;
  return true;
}

bool SqliteRecordWriter::commitInPlace(std::string& error) {
  if (!flushStaged(error)) return false;
  sqlite3* db = db_.get();
  // Readers keep the state they started from while the records go into
  // the log; settle() puts them into the file. Where SQLite cannot keep a
  // log (a file system without shared memory), the change is made with
  // the rollback journal, and a reader that meets its commit waits.
  inLog_ = pragmaUntil(db, "PRAGMA journal_mode = WAL", "wal");
  execute(db, "PRAGMA wal_autocheckpoint = 0; PRAGMA synchronous = FULL; PRAGMA cache_size = -" +
                  std::to_string(kCacheKilobytes));
  if (execute(db, "BEGIN IMMEDIATE") != SQLITE_OK || createRecordView(db, layout_) != SQLITE_OK) {
    error = sqliteError(db, "cannot write " + platform::quotedPath(path_));
    return false;
  }
  if (!readNextId(error) || !prepareInsert(error) || !addStaged(error)) return false;
  insert_.reset();
  removes_.clear();
  // From the commit until the log is in the file, an interrupt would leave
  // committed records in the log alone.
  platform::SignalBlocker held;
  if (!keepNextId() || execute(db, "COMMIT") != SQLITE_OK) {
    error = sqliteError(db, "cannot write " + platform::quotedPath(path_));
    return false;
  }
  // The records are part of the file from here on, for every reader.
  committed_ = true;
  if (inLog_ && !settle(error)) {
    error = "the records were added to " + platform::quotedPath(path_) + ", but " + error;
    return false;
  }
  return true;
}

bool SqliteRecordWriter::settle(std::string& error) {
  // A reader still reading from before the commit holds the log until it
  // is done; the copy waits for it, a try at a time.
  sqlite3* db = db_.get();
  if (!pragmaUntil(db, "PRAGMA wal_checkpoint(TRUNCATE)", "0")) {
    error = "they stay in " + platform::quotedPath(path_ + "-wal") +
            " until the next import, which readers held too long (" + sqlite3_errmsg(db) + ")";
    return false;
  }
  // Every committed record is in the file now. A reader that keeps the
  // file open in the log's mode past the wait leaves it so, with an empty
  // log, until the next import.
  inLog_ = !pragmaUntil(db, "PRAGMA journal_mode = DELETE", "delete");
  return true;
}

bool SqliteRecordWriter::putInPlace(std::string& error) {
  // The data must be on disk before the name leads to it, and the name
  // on disk before the records count as added. link() never replaces a
  // file, unlike rename().
  if (!syncPath(temporaryPath_)) {
    error = "cannot write " + platform::quotedPath(path_) + ": " + std::strerror(errno);
    return false;
  }
  // SQLite files of a name that has no file belong to none: a journal or
  // log left by a file removed since would be applied to the new one.
  struct stat info;
  if (::lstat(path_.c_str(), &info) != 0 && errno == ENOENT) {
    for (const std::string& side : sideFiles(path_)) ::unlink(side.c_str());
  }
  if (::link(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error =
        errno == EEXIST
            ? platform::quotedPath(path_) + " was created by another program meanwhile"
            : "cannot put " + platform::quotedPath(path_) + " in place: " + std::strerror(errno);
    return false;
  }
  ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
  if (!syncPath(directory_)) {
    // The records are in the file, but a power cut could still undo the
    // link: say so rather than claim success or failure.
    committed_ = true;
    error = "the records were added to " + platform::quotedPath(path_) +
            ", but syncing its directory failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pf::recordmanager
