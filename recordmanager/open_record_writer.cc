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

bool recordFileNeedsSettling(const std::string& path) {
  return SqliteRecordWriter::needsSettling(path);
}

bool settleRecordFile(const std::string& path, const RecordLayout& layout, std::string& error) {
  if (!recordFileNeedsSettling(path)) return true;
  // A writer that adds nothing puts the file at rest on its way out.
  std::unique_ptr<RecordWriter> writer = openRecordWriter(path, layout, error);
  return writer && writer->commit(error);
}

std::vector<std::string> recordSideFiles(std::string_view name) {
  return SqliteRecordWriter::sideFiles(name);
}

}  // namespace pf::recordmanager
