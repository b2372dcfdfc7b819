#include "recordmanager/status_from_errno.h"

#include <cerrno>
#include <filesystem>

#include "platform/host_files.h"

namespace pf::recordmanager {

Status statusFromErrno(int error, const std::string& path) {
  if (error == ENOTDIR) return kDirectoryError;
  if (error == EACCES || error == EPERM) return kPermissionError;
  if (error != ENOENT) return kIoError;
  // ENOENT says the same of a missing file and of a missing directory on
  // the way to it; the record manager tells them apart.
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  if (!parent.empty() && !std::filesystem::is_directory(parent, ignored)) return kDirectoryError;
  return kFileNotFound;
}

Status readStartOfFile(const std::string& path, std::size_t maximum, std::string& bytes) {
  bool whole = false;
  switch (platform::readRegularFile(path, maximum, bytes, whole)) {
    case platform::FileRead::kRead:
      return kOk;
    case platform::FileRead::kNotRegularFile:
      return kNotRecordFile;
    case platform::FileRead::kFailed:
      break;
  }
  return statusFromErrno(errno, path);
}

}  // namespace pf::recordmanager
