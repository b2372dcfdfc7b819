#ifndef PF_RECORDMANAGER_RECORD_WRITER_H_
#define PF_RECORDMANAGER_RECORD_WRITER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pf::recordmanager {

// What a writer takes at the file's name: a file to add to, or nothing.
enum class WriteTarget {
  kAddOrCreate,  // the file, which a symbolic link may lead to, or none
  kNewFileOnly,  // nothing at the name, not even a (dangling) link; the
                 // new file appears whole and never replaces anything
};

// What a writer's changes did to the file, once committed.
struct WriteCounts {
  std::size_t added = 0;     // records that were not there before
  std::size_t replaced = 0;  // records put in place of stored ones
  std::size_t removed = 0;   // stored records removed by remove()
};

// Changes one record file, all of it or nothing: the writing side of the
// record files, beside the reading RecordFile. pfdata, pfmain and the
// builders of suites for tests and measurements write; the programs that
// only read never do. open_record_writer.h opens one.
//
// add(), put() and remove() are applied in the order they were made, and
// none of them is in the file before commit().
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;

  // Adds one record beside any stored record with the same keys (a file
  // of the DOS suite may hold such duplicates; they are kept).
  // REQUIRES: record.size() is the layout's record length. False with
  // `error` set (a sentence) when it cannot be added.
  virtual bool add(std::string_view record, std::string& error) = 0;

  // Adds one record in place of every record whose key `keyNumber` has
  // the same value as this record's (stored, or given to this writer
  // before): an import of the same records twice leaves the file as after
  // once. A record put in place of one or more counts as replaced, else
  // as added. REQUIRES: as add(), and the layout has key `keyNumber`.
  virtual bool put(std::string_view record, int keyNumber, std::string& error) = 0;

  // Removes every record whose key `keyNumber` begins with `key`: the
  // key's leading segments, whole, as they stand in a record ("IBM    "
  // on HISTORY.DAT's key 2 for all of a symbol's history, "IBM    " and
  // "01-31-1991" for one day). Removing what is not there is no error.
  // REQUIRES: `key` is the width of one or more leading segments.
  virtual bool remove(int keyNumber, std::string_view key, std::string& error) = 0;

  // The first `most` records stored whose key `keyNumber` begins with
  // `key` (whole leading segments, as remove() takes them), in the key's
  // order, equal keys in the order added. The writer holds the file from
  // its opening to its end, so no other writer commits between this read
  // and commit(): what it returns is what the changes will apply to.
  // False with `error` set (a sentence) when it cannot be read.
  // REQUIRES: called before any add(), put() or remove() of this writer.
  virtual bool stored(int keyNumber, std::string_view key, std::size_t most,
                      std::vector<std::string>& records, std::string& error) = 0;

  // Makes every added record part of the file, durably. On failure the
  // file is as it was, unless added() says otherwise (the records are in
  // place but could not be made durable). Without a successful commit()
  // nothing is added and no file is created.
  virtual bool commit(std::string& error) = 0;
  virtual bool added() const = 0;
  // What commit() did; zeros before it.
  virtual WriteCounts counts() const = 0;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_WRITER_H_
