#ifndef PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_
#define PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/record_layout.h"
#include "recordmanager/record_writer.h"
#include "recordmanager/sqlite_handle.h"

namespace pf::recordmanager {

// Changes one of our record files, all of it or nothing.
//
// A file that exists is changed in place, in one SQLite transaction that
// costs what it changes: put() and remove() find their records along the
// key's index. add(), put() and remove() keep the changes in a file of
// its own that has no name, so the file is untouched until commit(), and
// not a byte of it changes when the run fails or is dropped. commit() turns the file to
// SQLite's write-ahead log, adds the records and commits: readers go on
// reading the last committed state meanwhile, never waiting for the
// writer, and see the records at once after. Before the writer lets go of
// the file it copies the log into the file and turns the file back to the
// rollback journal: at rest the file alone holds every committed record,
// with no -wal file beside it, and reads on read-only media. A writer
// killed half-way leaves the log, which SQLite applies (committed) or
// drops (not committed) when the file is next opened for writing.
//
// A new file is built under a temporary name beside it (NAME.import-R-C,
// R random and C a check of NAME and R) and linked into place by
// commit(), so it appears whole or not at all; the temporary file of a run
// that was killed is removed by the next writer of that name, which
// removes no other file (only a name with its check is one).
//
// Writers of files in one directory take turns: open() waits for a lock
// on the directory, held until the writer is gone. So two imports into
// one file, even one that does not exist yet, both end with their records
// in it. A file of that name made meanwhile by something that does not
// take the lock is never replaced: commit() then fails and adds nothing.
class SqliteRecordWriter : public RecordWriter {
 public:
  // What open() takes at the name: a file to add to, or nothing at all.
  enum class Target {
    kAddOrCreate,  // the file, which a symbolic link may lead to, or none
    kNewFileOnly,  // refuses anything at the name, a link (even a
                   // dangling one) included; commit() links the new file
                   // into place, which never replaces anything
  };

  // Opens `path` for adding records of `layout`: creates the file when it
  // is missing, otherwise requires that the file holds that layout. On
  // failure returns null and sets `error` to a sentence.
  // REQUIRES: layoutProblem(layout) is empty.
  static std::unique_ptr<SqliteRecordWriter> open(const std::string& path,
                                                  const RecordLayout& layout, std::string& error,
                                                  Target target = Target::kAddOrCreate);
  // SQLite's journal and log beside the file named `name`.
  static std::vector<std::string> sideFiles(std::string_view name);
  // Whether the file `path` is in the log's mode or has a journal or log
  // with something in it beside it: a writer is at work or was cut short.
  static bool needsSettling(const std::string& path);

  // Without a successful commit() nothing is added and no file is created.
  ~SqliteRecordWriter() override;
  SqliteRecordWriter(const SqliteRecordWriter&) = delete;
  SqliteRecordWriter& operator=(const SqliteRecordWriter&) = delete;

  // Adds one record. REQUIRES: record.size() == the layout's record length.
  bool add(std::string_view record, std::string& error) override;
  bool put(std::string_view record, int keyNumber, std::string& error) override;
  bool remove(int keyNumber, std::string_view key, std::string& error) override;
  // What the file held when open() took the directory's lock: every
  // writer of ours takes it, so nothing changes the file until this one
  // is gone.
  bool stored(int keyNumber, std::string_view key, std::size_t most,
              std::vector<std::string>& records, std::string& error) override;

  // Makes every added record part of the file, durably. On failure the
  // file is as it was, unless added() says otherwise (the records are in
  // place but the directory could not be synced).
  bool commit(std::string& error) override;
  bool added() const override { return committed_; }
  WriteCounts counts() const override { return committed_ ? counts_ : WriteCounts{}; }

 private:
  SqliteRecordWriter(RecordLayout layout, std::string path);
  bool lockDirectory(std::string& error);
  void removeLeftovers();
  bool startNew(std::string& error);
  bool startExisting(std::string& error);
  // Removes a log beside the file that cannot be the file's own.
  void dropForeignLog();
  bool prepareInsert(std::string& error);
  bool readNextId(std::string& error);
  // Stores nextId_ for the file, as readNextId() reads it.
  bool keepNextId();
  bool insert(std::string_view record, std::string& error);
  // A change to the file: add() a record, put() one, or remove() by a key.
  enum class Change : char { kAdd = 'A', kPut = 'P', kRemove = 'R' };
  const KeyDefinition* storedKey(int keyNumber, std::string& error) const;
  // The range of sort forms of the keys `keyNumber` that begin with `key`;
  // false with `error` set when `key` is not whole leading segments.
  bool prefixOf(int keyNumber, std::string_view key, KeyRange& range, std::string& error) const;
  // In a new file, puts along one key are inserted at once and their
  // replacing is done by resolveDeferredPuts(), once, before any other
  // change or the commit, and only when two may have had one key value:
  // a delete per record would cost as much as the insert. Whether this
  // put is so deferred.
  bool deferPut(int keyNumber, const std::string& encoded);
  bool resolveDeferredPuts(std::string& error);
  // Makes the change in the open transaction, counting it.
  bool apply(Change change, int keyNumber, std::string_view bytes, std::string& error);
  // Removes the records whose key `keyNumber` in sort form is `low` (when
  // high == low) or from `low` up to `high`, excluded (to the end when
  // `high` is empty); `removed` says how many.
  bool removeRange(int keyNumber, const std::string& low, const std::string& high,
                   std::size_t& removed, std::string& error);
  // The staged changes, for a file that exists: kept, and then made.
  bool stage(Change change, int keyNumber, std::string_view bytes, std::string& error);
  bool flushStaged(std::string& error);
  bool addStaged(std::string& error);
  bool putInPlace(std::string& error);
  // Adds the staged records to the file that exists, in its log.
  bool commitInPlace(std::string& error);
  // Copies the log into the file and turns the file back to the rollback
  // journal.
  bool settle(std::string& error);

  RecordLayout layout_;
  std::string path_;       // the file's real name (symbolic links followed)
  std::string directory_;  // the directory holding path_
  int directoryLock_ = -1;
  std::string temporaryPath_;  // a new file being built, else empty
  bool inLog_ = false;         // db_ was turned to the write-ahead log
  Database db_;                // the file, or the new file being built
  Statement insert_;
  std::map<std::pair<int, int>, Statement> removes_;  // by key column and kind of range
  std::vector<const KeyDefinition*> storedKeys_;      // in layout_
  std::string key_;
  std::vector<std::string> encoded_;  // per key, bound until the insert ran
  std::int64_t nextId_ = 1;
  std::int64_t device_ = 0, inode_ = 0;  // of the file nextId_ is kept for
  int staged_ = -1;                      // the records for a file that exists, else -1
  std::string stageBuffer_;              // staged records not yet written
  bool committed_ = false;
  WriteCounts counts_;
  // The key of the deferred puts; -1 before the first put, kNoneDeferred
  // once anything else was changed.
  static constexpr int kNoneDeferred = -2;
  static constexpr std::size_t kMostPutHashes = 1 << 22;  // 32 MB
  int deferredKey_ = -1;
  std::vector<std::size_t> putHashes_;  // of the deferred puts' key values
  bool mayRepeat_ = false;              // more puts than hashes kept
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_
