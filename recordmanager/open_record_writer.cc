#include "recordmanager/open_record_writer.h"

#include "recordmanager/sqlite_record_writer.h"

namespace pf::recordmanager {

std::unique_ptr<RecordWriter> openRecordWriter(const std::string& path, const RecordLayout& layout,
                                               std::string& error, WriteTarget target) {
  return SqliteRecordWriter::open(path, layout, error,
                                  target == WriteTarget::kNewFileOnly
                                      ? SqliteRecordWriter::Target::kNewFileOnly
                                      : SqliteRecordWriter::Target::kAddOrCreate);
}

}  // namespace pf::recordmanager
