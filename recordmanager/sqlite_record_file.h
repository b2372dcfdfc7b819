#ifndef PF_RECORDMANAGER_SQLITE_RECORD_FILE_H_
#define PF_RECORDMANAGER_SQLITE_RECORD_FILE_H_

#include <cstdint>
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
// that has used up the batch runs one query for the next few records
// (more each time, up to a limit) and ends it at once. No read lock is
// held between calls, so another process may add records while a program
// reads; a read that meets such a writer's commit waits briefly and then
// reports kFileInUse. Records added after the current place along the key
// are seen by later Get Next calls.
class SqliteRecordFile final : public RecordFile {
 public:
  // How long a read waits for another process's commit.
  static constexpr int kBusyWaitMilliseconds = 300;

  // Opens `path` read-only, never creating it and never changing a byte
  // of it. On failure returns null, sets `status` (kFileNotFound,
  // kNotRecordFile for a foreign or damaged file, kFileInUse, kIoError)
  // and, when given, `problem` to a sentence.
  static std::unique_ptr<SqliteRecordFile> open(const std::string& path, Status& status,
                                                std::string* problem = nullptr);

  const RecordLayout& layout() const { return layout_; }

  std::size_t recordLength() const override { return recordLength_; }
  std::size_t keyLength(int keyNumber) const override;
  Status getGreaterOrEqual(int keyNumber, std::string_view key, std::string& record,
                           std::string& foundKey) override;
  Status getNext(std::string& record, std::string& foundKey) override;

 private:
  SqliteRecordFile(Database db, RecordLayout layout);
  Status prepareStatements();
  // Reads the next batch after (afterKey_, afterId_) along key_.
  Status fetchBatch();
  Status takeFromBatch(std::string& record, std::string& foundKey);
  // SQLITE_DONE when the batch read moves the place forward, sets
  // batchEndKey_; SQLITE_CORRUPT otherwise.
  int checkProgress();

  Database db_;
  RecordLayout layout_;
  std::size_t recordLength_;
  std::map<int, Statement> seek_;  // per key number

  // The place along the current key: after the record whose encoded key
  // and id these are (the search value and the lowest id after a
  // positioning call).
  const KeyDefinition* key_ = nullptr;
  std::string afterKey_;
  std::int64_t afterId_ = 0;
  // Records read ahead, one after another, and the id of the last one.
  std::string batch_;
  std::size_t batchCount_ = 0;
  std::int64_t batchLastId_ = 0;
  std::string batchEndKey_;  // encoded key of the last record read ahead
  std::size_t batchNext_ = 0;
  int batchLimit_ = 0;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_RECORD_FILE_H_
