#ifndef PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_
#define PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/record_layout.h"
#include "recordmanager/sqlite_handle.h"

namespace pf::recordmanager {

// Adds records to one of our record files, all of them or none. Only the
// data tool writes record files; the programs never do.
//
// A new file is built under a temporary name beside it and renamed into
// place by commit(), so an interrupted run leaves no file of that name.
// An existing file takes the records in one transaction, which SQLite's
// journal undoes when the process dies before commit().
class SqliteRecordWriter {
 public:
  // Opens `path` for adding records of `layout`: creates the file when it
  // is missing, otherwise requires that the file holds that layout. On
  // failure returns null and sets `error` to a sentence.
  // REQUIRES: layoutProblem(layout) is empty.
  static std::unique_ptr<SqliteRecordWriter> open(const std::string& path,
                                                  const RecordLayout& layout, std::string& error);
  // Without a successful commit() nothing is added and no file is created.
  ~SqliteRecordWriter();
  SqliteRecordWriter(const SqliteRecordWriter&) = delete;
  SqliteRecordWriter& operator=(const SqliteRecordWriter&) = delete;

  // Adds one record. REQUIRES: record.size() == the layout's record length.
  bool add(std::string_view record, std::string& error);

  // Makes every added record part of the file, durably.
  bool commit(std::string& error);

 private:
  SqliteRecordWriter(Database db, RecordLayout layout, std::string path, std::string temporaryPath);
  bool begin(std::string& error);
  bool readNextId(std::string& error);

  Database db_;
  RecordLayout layout_;
  std::string path_;
  std::string temporaryPath_;  // empty when adding to an existing file
  Statement insert_;
  std::vector<const KeyDefinition*> storedKeys_;  // in layout_
  std::string key_;
  std::vector<std::string> encoded_;  // per key, bound until the insert ran
  std::int64_t nextId_ = 1;
  bool committed_ = false;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_
