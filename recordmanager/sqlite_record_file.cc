#include "recordmanager/sqlite_record_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "recordmanager/sqlite_schema.h"
#include "recordmanager/status_from_errno.h"

namespace pf::recordmanager {

namespace {

// The first batch after a positioning call is small because the programs
// often want one record only; long runs grow it to the limit.
constexpr int kFirstBatch = 8;
constexpr int kBatchLimit = 1024;
// A batch ends only where the first segment of the key changes (below);
// a run of one first segment longer than this many bytes is read on in
// the same read of the file instead of being held in memory whole.
constexpr std::size_t kRunBytes = 8 << 20;

Status openDatabase(const std::string& path, Database& db) {
  sqlite3* raw = nullptr;
  // Read-only and the name taken literally: SQLite neither creates the
  // file nor reads options out of its name.
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(literalPath(path).c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) {
    // Where the host said why, the status is that of any other open of
    // the name (no permission is no missing file).
    const int error = sqlite3_system_errno(raw);
    return (rc & 0xff) == SQLITE_CANTOPEN && error != 0 ? statusFromErrno(error, path)
                                                        : statusFromSqlite(rc, kNotRecordFile);
  }
  // The file may come from anywhere: refuse what could change it or run
  // code out of its schema.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_busy_timeout(raw, SqliteRecordFile::kBusyWaitMilliseconds);
  return kOk;
}

std::uint64_t word(const char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Where the words `x` and `y` read at `at` first differ. REQUIRES: x != y.
std::size_t differenceIn(std::uint64_t x, std::uint64_t y, std::size_t at) {
  const std::uint64_t bits = x ^ y;
  const int bit =
      std::endian::native == std::endian::little ? std::countr_zero(bits) : std::countl_zero(bits);
  return at + static_cast<std::size_t>(bit) / 8;
}

// Where the keys `a` and `b` of `length` bytes first differ, `length`
// when they do not; eight bytes at a time, the last eight overlapping
// those before (the overlap is equal already). Runs on every record read.
std::size_t firstDifference(const char* a, const char* b, std::size_t length) {
  if (length < 8) {
    for (std::size_t at = 0; at < length; ++at) {
      if (a[at] != b[at]) return at;
    }
    return length;
  }
  std::size_t at = 0;
  for (; at + 8 < length; at += 8) {
    if (word(a + at) != word(b + at)) return differenceIn(word(a + at), word(b + at), at);
  }
  at = length - 8;
  return word(a + at) != word(b + at) ? differenceIn(word(a + at), word(b + at), at) : length;
}

// memcpy() for the few bytes of a key, without the call.
void copyKey(char* to, const char* from, std::size_t length) {
  if (length < 8) {
    for (std::size_t at = 0; at < length; ++at) to[at] = from[at];
    return;
  }
  for (std::size_t at = 0; at + 8 < length; at += 8) std::memcpy(to + at, from + at, 8);
  std::memcpy(to + length - 8, from + length - 8, 8);
}

}  // namespace

namespace {

// The file `path` leads to; false with `status` and `problem` set when it
// leads to none or to something that is no file.
bool fileAt(const std::string& path, dev_t& device, ino_t& inode, Status& status,
            std::string& problem) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    int error = errno;
    status = statusFromErrno(error, path);
    problem = std::strerror(error);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    status = kNotRecordFile;
    problem = S_ISDIR(info.st_mode) ? "it is a directory, not a file" : "it is not a regular file";
    return false;
  }
  device = info.st_dev;
  inode = info.st_ino;
  return true;
}

// True when the SQLite header of `path` says write-ahead-log mode (the
// read and write versions, bytes 18 and 19, are 2). Our files never are;
// another SQLite program may have made one so.
bool inWriteAheadLogMode(const std::string& path) {
  char header[20] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::size_t count = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return count == sizeof header && header[18] == 2 && header[19] == 2;
}

}  // namespace

std::unique_ptr<SqliteRecordFile> SqliteRecordFile::open(const std::string& path, Status& status,
                                                         std::string* problem) {
  std::string why;
  Identity identity;
  Database db;
  RecordLayout layout;
  // The name may be given to a new file while SQLite opens it; open again
  // until the file opened is the one the name leads to before and after.
  for (int attempt = 0; attempt < 3; ++attempt) {
    db.reset();
    layout = RecordLayout();
    why.clear();
    if (!fileAt(path, identity.device, identity.inode, status, why)) break;
    if ((status = openDatabase(path, db)) != kOk) {
      why = sqlite3_errmsg(db.get());
      if (int error = sqlite3_system_errno(db.get()))
        why += std::string(": ") + std::strerror(error);
      break;
    }
    if ((status = loadLayout(db.get(), layout, why)) != kOk) break;
    Identity after;
    if (!fileAt(path, after.device, after.inode, status, why)) break;
    if (after == identity) break;
  }
  std::unique_ptr<SqliteRecordFile> file;
  if (status == kOk) {
    file.reset(new SqliteRecordFile(path, identity, std::move(db), std::move(layout)));
    status = file->prepareStatements();
    if (status != kOk) why = "the record table does not match the layout";
  }
  if (status == kOk) return file;
  if (status != kNotRecordFile && inWriteAheadLogMode(path)) {
    why =
        "the file is in SQLite's write-ahead-log mode, which can be read only where the "
        "-wal and -shm files beside it may be made; a pfdata import turns it back";
  }
  if (problem) *problem = why;
  return nullptr;
}

SqliteRecordFile::SqliteRecordFile(std::string path, Identity identity, Database db,
                                   RecordLayout layout)
    : path_(std::move(path)),
      identity_(identity),
      db_(std::move(db)),
      layout_(std::move(layout)),
      recordLength_(layout_.recordLength()) {}

Status SqliteRecordFile::followReplacement() {
  if (!db_) return reopen();
  Identity now;
  Status status;
  std::string why;
  // A name that leads nowhere now leaves the file open as it is.
  if (!fileAt(path_, now.device, now.inode, status, why) || now == identity_) return kOk;
  return reopen();
}

Status SqliteRecordFile::reopen() {
  Status status;
  std::unique_ptr<SqliteRecordFile> replacement = open(path_, status);
  // A failure is reported: the file by this name is now damaged or
  // foreign, and the old records are no longer the file's.
  if (!replacement) return status == kFileInUse || status == kPermissionError ? status : kIoError;
  if (!(replacement->layout_ == layout_)) return kIoError;
  endRead();
  identity_ = replacement->identity_;
  seek_ = std::move(replacement->seek_);
  journalMode_ = std::move(replacement->journalMode_);
  db_ = std::move(replacement->db_);
  return kOk;
}

void SqliteRecordFile::endRead() {
  if (holding_ && key_) sqlite3_reset(seek_[key_->number].get());
  holding_ = false;
}

void SqliteRecordFile::letGoIfLogged() {
  // A reader that has read the file in the write-ahead log's mode keeps
  // a lock on it while it stays open, and the writer could not turn the
  // file back to the rollback journal until every such reader is gone:
  // let go of the file between reads; the next read opens it again.
  sqlite3_stmt* mode = journalMode_.get();
  bool logged =
      sqlite3_step(mode) == SQLITE_ROW &&
      std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
  sqlite3_reset(mode);
  if (!logged) return;
  seek_.clear();
  journalMode_.reset();
  db_.reset();
}

Status SqliteRecordFile::prepareStatements() {
  for (const KeyDefinition& key : layout_.keys) {
    // A plain range lets SQLite seek to the place in the table or index of
    // key<N> and read on without testing each row; fetchBatch skips the
    // equal keys already read.
    const int stored = layout_.storageKey(key.number);
    const bool clustered = stored == layout_.storageKey(layout_.listingKey);
    const std::string column = keyColumn(stored);
    const std::string sql = "SELECT data, " + column + " FROM record" +
                            (clustered ? std::string() : " INDEXED BY " + keyIndex(stored)) +
                            " WHERE " + column + " >= ?1 ORDER BY " + column + ", id";
    int rc = SQLITE_OK;
    Statement statement = prepare(db_.get(), sql, rc);
    if (!statement) return statusFromSqlite(rc, kNotRecordFile);
    seek_[key.number] = std::move(statement);
  }
  int rc = SQLITE_OK;
  journalMode_ = prepare(db_.get(), "PRAGMA main.journal_mode", rc);
  if (!journalMode_) return statusFromSqlite(rc, kNotRecordFile);
  // The batches are the read-ahead: SQLite's own cache needs to hold
  // little more than the way from a table's root to the page being read,
  // and a small one stays in the processor's caches beside the batch
  // (2 MB of pages, SQLite's default, does not).
  rc = sqlite3_exec(db_.get(), "PRAGMA main.cache_size = 32", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? kOk : statusFromSqlite(rc, kNotRecordFile);
}

std::size_t SqliteRecordFile::keyLength(int keyNumber) const {
  const KeyDefinition* key = layout_.key(keyNumber);
  return key ? key->length() : 0;
}

Status SqliteRecordFile::getGreaterOrEqual(int keyNumber, std::string_view key,
                                           std::string_view& record, std::string_view& foundKey) {
  const KeyDefinition* definition = layout_.key(keyNumber);
  if (!definition) return kInvalidKeyNumber;
  endRead();
  if (Status status = followReplacement(); status != kOk) {
    key_ = nullptr;
    return status;
  }
  key_ = definition;
  firstSegmentLength_ =
      definition->segments.empty()
          ? 0
          : encodeKey(KeyDefinition{definition->number, {definition->segments.front()}}, "").size();
  keyInPlace_ = isContiguous(*definition, keyStart_);
  keyLength_ = definition->length();
  afterKey_ = encodeKey(*definition, key);
  afterCount_ = 0;
  runEnded_ = false;
  batchLimit_ = kFirstBatch;
  afterBatch_ = kOk;
  Status status = fetchBatch();
  return status == kOk ? takeFromBatch(record, foundKey) : status;
}

Status SqliteRecordFile::getNext(std::string_view& record, std::string_view& foundKey) {
  if (!key_) return kInvalidPositioning;
  if (batchNext_ == batchCount_) {
    if (afterBatch_ != kOk) return afterBatch_;
    Status status = fetchBatch();
    if (status != kOk) return status;
  }
  return takeFromBatch(record, foundKey);
}

Status SqliteRecordFile::takeFromBatch(std::string_view& record, std::string_view& foundKey) {
  if (batchNext_ == batchCount_) return kEndOfFile;
  record = std::string_view(batch_.data() + batchNext_ * recordLength_, recordLength_);
  if (keyInPlace_) {
    // The layout puts every segment inside the record.
    foundKey = std::string_view(record.data() + keyStart_, keyLength_);
  } else {
    extractKey(*key_, record, foundKey_);
    foundKey = foundKey_;
  }
  if (++batchNext_ == batchCount_) {
    // Remember the place: the next batch starts after this record.
    afterKey_.swap(batchEndKey_);
    afterCount_ = batchEndCount_;
  }
  return kOk;
}

Status SqliteRecordFile::fetchBatch() {
  if (!db_) {
    if (Status status = reopen(); status != kOk) return status;
  }
  sqlite3_stmt* statement = seek_[key_->number].get();
  // A run held open goes on where it stopped; otherwise the read seeks to
  // the place and skips the rows at it that were read already.
  const bool goingOn = holding_;
  holding_ = false;
  if (!goingOn) {
    sqlite3_bind_blob(statement, 1, afterKey_.data(), static_cast<int>(afterKey_.size()),
                      SQLITE_STATIC);
  }
  batchCount_ = 0;
  batchNext_ = 0;
  int rc = SQLITE_DONE;
  // The stored key of the row before, first the place's, and how many
  // rows up to it have that key.
  std::string previousKey = afterKey_;
  std::size_t run = afterCount_;
  std::size_t skip = goingOn ? 0 : afterCount_;  // rows at the place, read already
  bool pastRun = !goingOn && runEnded_;
  const std::size_t segment = std::min(firstSegmentLength_, afterKey_.size());
  const std::size_t runLimit = std::max<std::size_t>(1, kRunBytes / recordLength_);
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    // The values of the row, each read through one call: the statement is
    // used by this thread only. A NULL gives no bytes.
    sqlite3_value* dataValue = sqlite3_column_value(statement, 0);
    sqlite3_value* keyValue = sqlite3_column_value(statement, 1);
    const char* data = static_cast<const char*>(sqlite3_value_blob(dataValue));
    const std::size_t length = static_cast<std::size_t>(sqlite3_value_bytes(dataValue));
    const char* stored = static_cast<const char*>(sqlite3_value_blob(keyValue));
    const std::string_view storedKey(stored ? stored : "",
                                     static_cast<std::size_t>(sqlite3_value_bytes(keyValue)));
    // The record must be whole, and the key the table is ordered by must
    // be the key of its bytes, in order: otherwise the file is damaged and
    // reading on could list records out of order or go round in circles.
    // Every key in sort form has the same length, so one pass finds both
    // the order and whether the first segment changed.
    if (!data || length != recordLength_ || !isEncodedKeyOf(*key_, {data, length}, storedKey) ||
        storedKey.size() != previousKey.size()) {
      rc = SQLITE_CORRUPT;
      break;
    }
    const std::size_t differ =
        firstDifference(storedKey.data(), previousKey.data(), storedKey.size());
    const bool same = differ == storedKey.size();
    if (!same && static_cast<unsigned char>(storedKey[differ]) <
                     static_cast<unsigned char>(previousKey[differ])) {
      rc = SQLITE_CORRUPT;
      break;
    }
    // The run at the place was read whole, from the state of the file
    // then: rows of its first segment added since belong to the state
    // after and are left out. Keys are in order, so once one row is past
    // that first segment every later one is.
    if (pastRun) {
      if (storedKey.compare(0, segment, afterKey_, 0, segment) == 0) continue;
      pastRun = false;
    }
    // The file may change between two reads of it: a batch that has its
    // records ends where the key's first segment (a symbol's history)
    // changes, so that each such run comes from one state of the file. The
    // row read is read again by the next batch.
    if (batchCount_ >= static_cast<std::size_t>(batchLimit_) && differ < segment) {
      rc = SQLITE_DONE;
      break;
    }
    if (same) {
      if (skip > 0) {
        --skip;  // counted in run already
        continue;
      }
      ++run;
    } else {
      copyKey(previousKey.data(), storedKey.data(), storedKey.size());
      run = 1;
      skip = 0;
    }
    // Into the room of the batches before, which grows only for a run
    // longer than any before it.
    const std::size_t at = batchCount_ * recordLength_;
    if (at + recordLength_ > batch_.size()) batch_.resize(2 * (at + recordLength_));
    std::memcpy(batch_.data() + at, data, recordLength_);
    ++batchCount_;
    rc = SQLITE_DONE;
    if (batchCount_ == runLimit) {
      // A run too long to hold: the read stays open until it ends.
      holding_ = true;
      break;
    }
  }
  batchEndKey_.swap(previousKey);
  batchEndCount_ = run;
  // Ending the statement ends the read transaction, so no lock is held
  // between calls.
  if (!holding_) sqlite3_reset(statement);
  runEnded_ = !holding_;
  batchLimit_ = std::min(batchLimit_ * 4, kBatchLimit);
  if (rc == SQLITE_CORRUPT && batchCount_ > 0) {
    // The records before the damaged one are sound: hand them out first.
    afterBatch_ = kIoError;
    rc = SQLITE_DONE;
  }
  if (rc == SQLITE_DONE && batchCount_ > 0) rc = checkProgress();
  if (!holding_) letGoIfLogged();
  if (rc == SQLITE_DONE) return kOk;
  batchCount_ = 0;
  return statusFromSqlite(rc, kIoError);
}

int SqliteRecordFile::checkProgress() const {
  // The place after the batch must lie beyond the place before it. In a
  // file whose stored keys disagree with its records it may not, and
  // reading on could then go round in circles.
  bool beyond =
      batchEndKey_ > afterKey_ || (batchEndKey_ == afterKey_ && batchEndCount_ > afterCount_);
  return beyond ? SQLITE_DONE : SQLITE_CORRUPT;
}

}  // namespace pf::recordmanager
