#ifndef PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_
#define PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/record_layout.h"
#include "recordmanager/record_writer.h"
#include "recordmanager/sqlite_handle.h"

namespace pf::recordmanager {

// Adds records to one of our record files, all of them or none. Only the
// data tool writes record files; the programs never do.
//
// A record file is never changed in place. The writer builds the new
// state of the file under a temporary name beside it (NAME.import-R-C, R
// random and C a check of NAME and R: a copy of the file, or a new file
// when there is none), adds the records there and, in commit(), renames
// it over the file, durably. So a reader that has the file open keeps
// reading the records it had, whole, and an interrupted run changes
// nothing; its temporary file is removed by the next writer of that name,
// which removes no other file (only a name with its check is one).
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
  // Without a successful commit() nothing is added and no file is created.
  ~SqliteRecordWriter() override;
  SqliteRecordWriter(const SqliteRecordWriter&) = delete;
  SqliteRecordWriter& operator=(const SqliteRecordWriter&) = delete;

  // Adds one record. REQUIRES: record.size() == the layout's record length.
  bool add(std::string_view record, std::string& error) override;

  // Makes every added record part of the file, durably. On failure the
  // file is as it was, unless added() says otherwise (the records are in
  // place but the directory could not be synced).
  bool commit(std::string& error) override;
  bool added() const override { return committed_; }

 private:
  SqliteRecordWriter(RecordLayout layout, std::string path);
  bool lockDirectory(std::string& error);
  void removeLeftovers();
  bool startFrom(bool exists, std::string& error);
  bool copyExisting(std::string& error);
  bool prepareInsert(std::string& error);
  bool readNextId(std::string& error);
  bool putInPlace(std::string& error);

  RecordLayout layout_;
  std::string path_;       // the file's real name (symbolic links followed)
  std::string directory_;  // the directory holding path_
  int directoryLock_ = -1;
  std::string temporaryPath_;
  bool replacing_ = false;  // path_ existed: rename over it, else link
  Database source_;         // the file being copied, read-locked until commit
  Database db_;             // the temporary file
  Statement insert_;
  std::vector<const KeyDefinition*> storedKeys_;  // in layout_
  std::string key_;
  std::vector<std::string> encoded_;  // per key, bound until the insert ran
  std::int64_t nextId_ = 1;
  bool committed_ = false;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_RECORD_WRITER_H_
