#include "recordmanager/open_record_writer.h"

#include "platform/quoted_value.h"
#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/postgres/postgres_record_writer.h"
#include "recordmanager/sqlite_record_writer.h"
#include "recordmanager/status_from_errno.h"

namespace pf::recordmanager {

std::unique_ptr<RecordWriter> openRecordWriter(const std::string& path, const RecordLayout& layout,
                                               std::string& error, WriteTarget target) {
  // A pointer file at the name leads to a table on a PostgreSQL server. A
  // new file only is never one: the SQLite writer refuses what is there.
  std::string firstBytes;
  if (target == WriteTarget::kAddOrCreate &&
      readStartOfFile(path, postgres::kPointerSignature.size() + 2, firstBytes) == kOk &&
      postgres::isPointerFile(firstBytes)) {
    postgres::PointerFile pointer;
    Status status;
    if (!postgres::readPointerFile(path, pointer, status, error)) {
      error = platform::quotedPath(path) + ": " + error;
      return nullptr;
    }
    return postgres::PostgresRecordWriter::open(pointer, layout, error);
  }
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
