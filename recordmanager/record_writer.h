#ifndef PF_RECORDMANAGER_RECORD_WRITER_H_
#define PF_RECORDMANAGER_RECORD_WRITER_H_

#include <string>
#include <string_view>

namespace pf::recordmanager {

// What a writer takes at the file's name: a file to add to, or nothing.
enum class WriteTarget {
  kAddOrCreate,  // the file, which a symbolic link may lead to, or none
  kNewFileOnly,  // nothing at the name, not even a (dangling) link; the
                 // new file appears whole and never replaces anything
};

// Adds records to one record file, all of them or none: the writing side
// of the record files, beside the reading RecordFile. Only the data tool
// and the builders of suites for tests and measurements write; the
// programs never do. open_record_writer.h opens one.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;

  // Adds one record. REQUIRES: record.size() is the layout's record
  // length. False with `error` set (a sentence) when it cannot be added;
  // nothing is in the file before commit().
  virtual bool add(std::string_view record, std::string& error) = 0;

  // Makes every added record part of the file, durably. On failure the
  // file is as it was, unless added() says otherwise (the records are in
  // place but could not be made durable). Without a successful commit()
  // nothing is added and no file is created.
  virtual bool commit(std::string& error) = 0;
  virtual bool added() const = 0;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_WRITER_H_
