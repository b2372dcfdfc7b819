#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pf::platform {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// Reads from `descriptor` until its end or `maximum` bytes; false with
// errno set on a failed read.
bool readUpTo(int descriptor, std::size_t maximum, std::string& bytes) {
  while (bytes.size() < maximum) {
    const std::size_t done = bytes.size();
    bytes.resize(done + std::min(kReadBlock, maximum - done));
    const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
    bytes.resize(done + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && errno != EINTR) return false;
    if (got == 0) break;
  }
  return true;
}

FileRead failed(std::string& bytes, bool& whole) {
  bytes.clear();
  whole = false;
  return FileRead::kFailed;
}

int writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(descriptor, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

}  // namespace

FileRead readRegularFile(const std::string& hostPath, std::size_t maximum, std::string& bytes,
                         bool& whole) {
  bytes.clear();
  whole = false;
  const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return FileRead::kFailed;
  struct stat info;
  if (::fstat(descriptor, &info) != 0 || ::fcntl(descriptor, F_SETFL, 0) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return FileRead::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return FileRead::kNotRegularFile;
  }
  bytes.reserve(std::min(maximum, static_cast<std::size_t>(std::max<off_t>(info.st_size, 0))));
  std::string more;
  bool read = readUpTo(descriptor, maximum, bytes) &&
              (bytes.size() < maximum || readUpTo(descriptor, 1, more));
  const int error = errno;
  ::close(descriptor);
  errno = error;
  if (!read) return failed(bytes, whole);
  whole = more.empty();
  return FileRead::kRead;
}

namespace {

// Writes `bytes` with permissions `mode` under an unguessable name beside
// `hostPath`, made exclusively (mkstemp's O_EXCL never follows a link),
// and syncs them. Returns 0 with the name in `temporary`, or errno with
// nothing left behind.
int writeBeside(const std::string& hostPath, std::string_view bytes, mode_t mode,
                std::string& temporary) {
  temporary = hostPath + ".tmp-XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return errno;
  int error = ::fchmod(descriptor, mode) != 0 ? errno : writeAll(descriptor, bytes);
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string parentDirectory(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

int syncHostDirectory(const std::string& hostDirectory) {
  const int descriptor = ::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  int error = 0;
  // Some file systems cannot sync a directory; they say so with EINVAL.
  if (::fsync(descriptor) != 0 && errno != EINVAL) error = errno;
  ::close(descriptor);
  return error;
}

int replaceFile(const std::string& hostPath, std::string_view bytes) {
  struct stat info;
  mode_t mode = newFileMode();
  if (::lstat(hostPath.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (S_ISREG(info.st_mode)) mode = info.st_mode & 07777;
  }
  std::string temporary;
  int error = writeBeside(hostPath, bytes, mode, temporary);
  // rename() replaces a link at hostPath itself, never its target.
  if (error == 0 && ::rename(temporary.c_str(), hostPath.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
  }
  // The rename is on disk only when the directory is.
  return error != 0 ? error : syncHostDirectory(parentDirectory(hostPath));
}

int createFile(const std::string& hostPath, std::string_view bytes) {
  std::string temporary;
  int error = writeBeside(hostPath, bytes, newFileMode(), temporary);
  if (error != 0) return error;
  // link() never replaces anything at hostPath, a link included.
  if (::link(temporary.c_str(), hostPath.c_str()) != 0) error = errno;
  ::unlink(temporary.c_str());
  return error != 0 ? error : syncHostDirectory(parentDirectory(hostPath));
}

}  // namespace pf::platform
