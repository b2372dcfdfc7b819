#include "recordmanager/open_record_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/sqlite_record_file.h"
#include "recordmanager/status_from_errno.h"

namespace pf::recordmanager {

namespace {

constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);

// Reads up to 100 bytes from the start of `path`.
Status readFirstBytes(const std::string& path, std::string& bytes) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return statusFromErrno(errno, path);
  if (!S_ISREG(info.st_mode)) return kNotRecordFile;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return statusFromErrno(errno, path);
  char buffer[100];
  std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
  bool failed = std::ferror(file);
  std::fclose(file);
  bytes.assign(buffer, count);
  return failed ? kIoError : kOk;
}

}  // namespace

std::unique_ptr<RecordFile> openRecordFile(const std::string& path, Status& status) {
  std::string firstBytes;
  status = readFirstBytes(path, firstBytes);
  if (status != kOk) return nullptr;
  if (firstBytes.starts_with(kSqliteHeader)) return SqliteRecordFile::open(path, status);
  if (legacy::hasLegacySignature(firstBytes)) return legacy::openLegacyFile(path, status);
  status = kNotRecordFile;
  return nullptr;
}

}  // namespace pf::recordmanager
