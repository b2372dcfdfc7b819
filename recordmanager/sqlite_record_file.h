#ifndef PF_RECORDMANAGER_SQLITE_RECORD_FILE_H_
#define PF_RECORDMANAGER_SQLITE_RECORD_FILE_H_

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "recordmanager/record_file.h"
#include "recordmanager/record_layout.h"
#include "recordmanager/sqlite_handle.h"

namespace pf::recordmanager {

// Our own record files: SQLite databases in the format of
// doc/record-files.md, opened read-only.
//
// Reads go in batches along the key: a positioning call or a Get Next
// that has used up the batch runs one query for the next records and
// ends it, so no lock is held between calls. A batch ends only where the
// first segment of the key changes (a symbol's history on HISTORY.DAT),
// so each run of one first segment comes whole from one state of the
// file; only a run longer than kRunBytes keeps its read open until it
// ends.
//
// The data tool adds to a record file in place, in one transaction, and
// keeps SQLite's write-ahead log while it does (sqlite_record_writer.h):
// a read never waits for it and sees the file as it was before or after
// the transaction. Between reads of a file in that mode the reader lets
// go of it, so that the writer can turn it back. A positioning call
// first looks whether the name now leads to another file (a new file, or
// one restored from a copy) and, if so, reads that one from then on. A
// file changed in place by some other SQLite program is still read
// safely: a read that meets its commit waits briefly and then reports
// kFileInUse.
//
// Every record read is checked against the table's order: a record of
// the wrong length, a stored key that is not the key of the record's
// bytes, or keys out of order give kIoError (status 2), never a record.
class SqliteRecordFile final : public RecordFile {
 public:
  // How long a read waits for another process's commit.
  static constexpr int kBusyWaitMilliseconds = 300;

  // Opens `path` read-only, never creating it and never changing a byte
  // of it. On failure returns null, sets `status` (kFileNotFound and
  // kDirectoryError as statusFromErrno gives them, kNotRecordFile for a
  // foreign or damaged file, kFileInUse, kIoError) and, when given,
  // `problem` to a sentence.
  static std::unique_ptr<SqliteRecordFile> open(const std::string& path, Status& status,
                                                std::string* problem = nullptr);

  const RecordLayout& layout() const { return layout_; }

  std::size_t recordLength() const override { return recordLength_; }
  std::size_t keyLength(int keyNumber) const override;
  // The record and key handed out point into the batch read ahead (or,
  // for a key whose segments are not one after another in the record, a
  // copy of the key the file keeps): valid until the next call.
  Status getGreaterOrEqual(int keyNumber, std::string_view key, std::string_view& record,
                           std::string_view& foundKey) override;
  Status getNext(std::string_view& record, std::string_view& foundKey) override;

 private:
  // The file's identity, to see whether its name still leads to it.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };

  SqliteRecordFile(std::string path, Identity identity, Database db, RecordLayout layout);
  Status prepareStatements();
  // Switches to the file that `path_` names now when it is another one
  // with the same layout. kOk when there is nothing to do.
  Status followReplacement();
  // Opens the file the name leads to now, of the same layout, in place of
  // the one open.
  Status reopen();
  // Ends a read held open across calls.
  void endRead();
  // Closes the database when it is in write-ahead-log mode.
  void letGoIfLogged();
  // Reads the next batch after the place (afterKey_, afterCount_) along
  // key_.
  Status fetchBatch();
  Status takeFromBatch(std::string_view& record, std::string_view& foundKey);
  // SQLITE_DONE when the batch read moves the place forward;
  // SQLITE_CORRUPT otherwise.
  int checkProgress() const;

  std::string path_;
  Identity identity_;
  Database db_;
  RecordLayout layout_;
  std::size_t recordLength_;
  std::map<int, Statement> seek_;  // per key number
  Statement journalMode_;

  // The place along the current key: after the first afterCount_ records
  // whose encoded key is afterKey_ (the search value and 0 after a
  // positioning call). Records of equal keys come in the order they were
  // added, and the file does not change, so counting them is enough.
  const KeyDefinition* key_ = nullptr;
  std::size_t firstSegmentLength_ = 0;  // of key_, in sort form
  // Where key_ stands in a record when its segments follow each other
  // there (keyInPlace_); otherwise each key found is extracted into
  // foundKey_.
  bool keyInPlace_ = false;
  std::size_t keyStart_ = 0;
  std::size_t keyLength_ = 0;
  std::string foundKey_;
  bool holding_ = false;   // the read of a long run is open
  bool runEnded_ = false;  // the place ends a run of its first segment
  std::string afterKey_;
  std::size_t afterCount_ = 0;
  // Records read ahead, batchCount_ of them one after another from the
  // start of batch_ (which may be longer); the encoded key of the last
  // one and how many records up to it have that key.
  std::string batch_;
  std::size_t batchCount_ = 0;
  std::string batchEndKey_;
  std::size_t batchEndCount_ = 0;
  std::size_t batchNext_ = 0;
  int batchLimit_ = 0;
  // What the read after the batch's last record gives: kOk, or the
  // status of a damaged record met while reading the batch ahead.
  Status afterBatch_ = kOk;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_RECORD_FILE_H_
