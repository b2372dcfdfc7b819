/*
 * Picks a reader by the first bytes of a file. openRecordFile tries the SQLite header, then the
 * legacy signature, then the pointer-file signature. openRecordFileWithLayout accepts only pointer
 * files and SQLite files, and also hands back the layout.
 */
#include "recordmanager/open_record_file.h"

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/postgres/postgres_record_file.h"
#include "recordmanager/sqlite_record_file.h"
#include "recordmanager/status_from_errno.h"

namespace pf::recordmanager {

namespace {

// The explicit length of 16 keeps the header's terminating NUL byte in the comparison.
constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);

}  // namespace

std::unique_ptr<RecordFile> openRecordFile(const std::string& path, Status& status) {
  std::string firstBytes;
  status = readStartOfFile(path, 100, firstBytes);
  if (status != kOk) return nullptr;
  if (firstBytes.starts_with(kSqliteHeader)) return SqliteRecordFile::open(path, status);
  if (legacy::hasLegacySignature(firstBytes)) return legacy::openLegacyFile(path, status);
  if (postgres::isPointerFile(firstBytes)) {
    postgres::PointerFile pointer;
    std::string problem;
    // The parse problem is dropped; this caller reports only status.
    if (!postgres::readPointerFile(path, pointer, status, problem)) return nullptr;
    return postgres::PostgresRecordFile::open(pointer, status);
  }
  status = kNotRecordFile;
  return nullptr;
}

std::unique_ptr<RecordFile> openRecordFileWithLayout(const std::string& path, Status& status,
                                                     std::string& problem,
                                                     const RecordLayout*& layout) {
  std::string firstBytes;
  // Only the signature and a line end are read; a failed read falls through to the SQLite open as
  // well.
  if (readStartOfFile(path, postgres::kPointerSignature.size() + 2, firstBytes) == kOk &&
      postgres::isPointerFile(firstBytes)) {
    postgres::PointerFile pointer;
    if (!postgres::readPointerFile(path, pointer, status, problem)) return nullptr;
    std::unique_ptr<postgres::PostgresRecordFile> file =
        postgres::PostgresRecordFile::open(pointer, status, &problem);
    // layout stays valid only while the returned file lives.
    if (file) layout = &file->layout();
    return file;
  }
  // Anything else is read as an SQLite file, whose open says best what
  // is wrong with a file that is none.
  std::unique_ptr<SqliteRecordFile> file = SqliteRecordFile::open(path, status, &problem);
  if (file) layout = &file->layout();
  return file;
}

}  // namespace pf::recordmanager
