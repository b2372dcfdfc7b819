#include "recordmanager/open_record_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/sqlite_record_file.h"

namespace pf::recordmanager {

namespace {

constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);

// Status for a name that does not lead to a regular file.
Status missingFileStatus(const std::string& path, int error) {
  if (error == ENOTDIR) return kDirectoryError;
  if (error != ENOENT) return kIoError;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  if (!parent.empty() && !std::filesystem::is_directory(parent, ignored)) return kDirectoryError;
  return kFileNotFound;
}

// Reads up to 100 bytes from the start of `path`.
Status readFirstBytes(const std::string& path, std::string& bytes) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return missingFileStatus(path, errno);
  if (!S_ISREG(info.st_mode)) return kNotRecordFile;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return errno == ENOENT ? kFileNotFound : kIoError;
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
