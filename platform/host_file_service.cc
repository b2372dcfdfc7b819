#include "platform/host_file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/host_files.h"

namespace pf::platform {
namespace {

constexpr std::size_t kWriteBlock = 64 * 1024;

constexpr std::string_view kUniquePart = "XXXXXX";  // what mkostemps replaces

// `dosPath` with its extension replaced by "~XXXXXX." and `extension`;
// blanks that end the main part are dropped, as the file system drops them.
std::string temporaryPattern(std::string_view dosPath, std::string_view extension) {
  const std::size_t nameStart = dosPath.find_last_of("\\/:") + 1;  // npos + 1 is 0
  std::size_t end = dosPath.find('.', nameStart);
  if (end == std::string_view::npos) end = dosPath.size();
  while (end > nameStart && dosPath[end - 1] == ' ') --end;
  std::string pattern(dosPath.substr(0, end));
  pattern += '~';
  pattern += kUniquePart;
  pattern += '.';
  pattern += extension;
  return pattern;
}

}  // namespace

HostFileService::~HostFileService() {
  for (OpenFile& file : files_) {
    awaitSync(file);
    ::close(file.descriptor);
  }
  if (syncContext_) ::syscall(SYS_io_destroy, syncContext_);
}

HostFileService::OpenFile* HostFileService::find(FileHandle handle) {
  for (OpenFile& file : files_) {
    if (file.descriptor == handle) return &file;
  }
  return nullptr;
}

ErrorNumber HostFileService::errorFor(const std::string& hostPath, int hostErrno) {
  if (hostErrno == ENOENT) {
    struct stat info;
    if (::stat(parentDirectory(hostPath).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return kPathNotFound;
    }
  }
  return errorNumberFromErrno(hostErrno);
}

ErrorNumber HostFileService::openHost(std::string_view dosPath, int flags, bool (*accept)(mode_t),
                                      FileHandle& handle) {
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(dosPath, hostPath)) return e;
  // Without O_NONBLOCK the open of a FIFO would wait for a writer forever.
  const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
  if (descriptor < 0) {
    // O_NOFOLLOW meets a link with ELOOP: the file is there, of the wrong kind.
    return errno == ELOOP && (flags & O_NOFOLLOW) ? kPathFileAccessError
                                                  : errorFor(hostPath, errno);
  }
  struct stat info;
  if (::fstat(descriptor, &info) != 0 || !accept(info.st_mode) ||
      ::fcntl(descriptor, F_SETFL, 0) != 0) {
    ::close(descriptor);
    return kPathFileAccessError;
  }
  handle = descriptor;
  files_.emplace_back(descriptor);
  return kNoError;
}

ErrorNumber HostFileService::openForReading(std::string_view dosPath, FileHandle& handle) {
  return openHost(
      dosPath, 0, [](mode_t mode) { return !S_ISDIR(mode) && !S_ISFIFO(mode) && !S_ISSOCK(mode); },
      handle);
}

ErrorNumber HostFileService::openRegularForReading(std::string_view dosPath, FileHandle& handle) {
  return openHost(
      dosPath, O_NOFOLLOW, [](mode_t mode) { return S_ISREG(mode); }, handle);
}

ErrorNumber HostFileService::read(FileHandle handle, std::size_t maximum, std::string& bytes) {
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  bytes.resize(maximum);
  ssize_t got;
  do {
    got = ::read(file->descriptor, bytes.data(), maximum);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    bytes.clear();
    return errorNumberFromErrno(errno);
  }
  bytes.resize(static_cast<std::size_t>(got));
  return kNoError;
}

ErrorNumber HostFileService::create(std::string_view dosPath, FileHandle& handle) {
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(dosPath, hostPath)) return e;
  const int descriptor =
      ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (descriptor < 0) return errorFor(hostPath, errno);
  handle = descriptor;
  files_.emplace_back(descriptor);
  return kNoError;
}

ErrorNumber HostFileService::createTemporary(std::string_view dosPath, std::string_view extension,
                                             std::string_view modeFrom, FileHandle& handle,
                                             std::string& temporaryPath) {
  std::string pattern = temporaryPattern(dosPath, extension);
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(pattern, hostPath)) return e;
  mode_t mode = newFileMode();
  std::string hostModeFrom;
  struct stat info;
  if (!modeFrom.empty() && drives_.resolve(modeFrom, hostModeFrom) == kNoError &&
      ::stat(hostModeFrom.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    mode = info.st_mode & 07777;
  }
  // mkostemps creates with O_EXCL: never over a file, never through a link.
  const int suffixLength = static_cast<int>(extension.size() + 1);
  const int descriptor = ::mkostemps(hostPath.data(), suffixLength, O_CLOEXEC);
  if (descriptor < 0) return errorFor(hostPath, errno);
  if (::fchmod(descriptor, mode) != 0) {
    const int chmodErrno = errno;
    ::unlink(hostPath.c_str());
    ::close(descriptor);
    return errorNumberFromErrno(chmodErrno);
  }
  const std::size_t unique = kUniquePart.size() + static_cast<std::size_t>(suffixLength);
  pattern.replace(pattern.size() - unique, kUniquePart.size(),
                  hostPath.substr(hostPath.size() - unique, kUniquePart.size()));
  temporaryPath = std::move(pattern);
  handle = descriptor;
  files_.emplace_back(descriptor);
  return kNoError;
}

ErrorNumber HostFileService::writePending(OpenFile& file) {
  std::size_t done = 0;
  while (done < file.pending.size()) {
    const ssize_t wrote =
        ::write(file.descriptor, file.pending.data() + done, file.pending.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      file.pending.erase(0, done);
      return errorNumberFromErrno(errno);
    }
    done += static_cast<std::size_t>(wrote);
  }
  file.pending.clear();
  return kNoError;
}

ErrorNumber HostFileService::write(FileHandle handle, std::string_view bytes) {
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  // Write out what is pending before it would outgrow its block, so that a
  // failure leaves `bytes` unwritten (performing the write again adds them
  // once) and the buffer never grows past one block for ordinary writes.
  if (!file->pending.empty() && file->pending.size() + bytes.size() > kWriteBlock) {
    if (ErrorNumber e = writePending(*file)) return e;
  }
  if (file->pending.capacity() < kWriteBlock) file->pending.reserve(kWriteBlock);
  file->pending.append(bytes);
  file->syncCovers = false;
  return kNoError;
}

ErrorNumber HostFileService::writeDurably(OpenFile& file) {
  if (ErrorNumber e = writePending(file)) return e;
  // The data and the size are what a reader needs; the times are not
  // worth a second write to the disk.
  if (::fdatasync(file.descriptor) != 0 && errno != EINVAL) return errorNumberFromErrno(errno);
  return kNoError;
}

ErrorNumber HostFileService::startFinishWriteBack(FileHandle handle) {
  constexpr long kMostSyncs = 64;  // more wait to be started
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  if (ErrorNumber e = writePending(*file)) return e;
  if (file->sync || file->synced) return kNoError;
  // Where the kernel cannot sync on its own, finishWriteBack() does.
  if (!syncContext_ && ::syscall(SYS_io_setup, kMostSyncs, &syncContext_) != 0) {
    syncContext_ = 0;
    return kNoError;
  }
  auto request = std::make_unique<iocb>();
  std::memset(request.get(), 0, sizeof *request);
  request->aio_fildes = static_cast<std::uint32_t>(file->descriptor);
  request->aio_lio_opcode = IOCB_CMD_FDSYNC;
  request->aio_data = static_cast<std::uint64_t>(file->descriptor);
  iocb* requests[] = {request.get()};
  if (::syscall(SYS_io_submit, syncContext_, 1, requests) != 1) return kNoError;
  file->sync = std::move(request);
  file->syncCovers = true;
  return kNoError;
}

ErrorNumber HostFileService::awaitSync(OpenFile& file) {
  while (file.sync) {
    io_event done[16];
    const long count = ::syscall(SYS_io_getevents, syncContext_, 1, 16, done, nullptr);
    if (count < 0 && errno != EINTR) return errorNumberFromErrno(errno);
    for (long i = 0; i < count; ++i) {
      // Whichever file's sync is done: a file is closed only after its own.
      OpenFile* synced = find(static_cast<FileHandle>(done[i].data));
      if (!synced || !synced->sync) continue;
      synced->sync.reset();
      synced->synced = true;
      synced->syncResult = static_cast<long>(done[i].res);
    }
  }
  return kNoError;
}

ErrorNumber HostFileService::finishWriteBack(FileHandle handle) {
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  if (ErrorNumber e = awaitSync(*file)) return e;
  if (file->synced) {
    file->synced = false;
    // A failed sync is reported once; performing the finish again syncs
    // again. A file system that cannot sync this way gets the plain sync.
    if (file->syncResult < 0 && file->syncResult != -EINVAL) {
      return errorNumberFromErrno(static_cast<int>(-file->syncResult));
    }
    if (file->syncResult == 0 && file->syncCovers) return kNoError;
  }
  return writeDurably(*file);
}

ErrorNumber HostFileService::flush(FileHandle handle) {
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  if (ErrorNumber e = writeDurably(*file)) return e;
  // Written out, the pages may go: a read that follows then comes from the
  // disk, which is what a copy that is read back to verify it needs.
  ::posix_fadvise(file->descriptor, 0, 0, POSIX_FADV_DONTNEED);
  return kNoError;
}

ErrorNumber HostFileService::startWriteBack(FileHandle handle) {
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  if (ErrorNumber e = writePending(*file)) return e;
  // Only a start: where the host cannot (not a regular file, a file system
  // without it), the flush that follows does all the work, as without it.
  if (::sync_file_range(file->descriptor, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && errno != EINVAL &&
      errno != ESPIPE && errno != ENOSYS) {
    return errorNumberFromErrno(errno);
  }
  // A file whose write-back starts is usually whole and waits, with
  // others, to be made durable: its block goes back rather than sit idle.
  std::string().swap(file->pending);
  return kNoError;
}

ErrorNumber HostFileService::close(FileHandle handle) {
  OpenFile* file = find(handle);
  if (!file) return kBadFileNameOrNumber;
  if (ErrorNumber e = writePending(*file)) return e;
  // The descriptor stays the file's until its sync is done.
  if (ErrorNumber e = awaitSync(*file)) return e;
  const int result = ::close(file->descriptor);
  const int closeErrno = errno;
  *file = std::move(files_.back());
  files_.pop_back();
  return result == 0 ? kNoError : errorNumberFromErrno(closeErrno);
}

ErrorNumber HostFileService::remove(std::string_view dosPath) {
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(dosPath, hostPath)) return e;
  if (::unlink(hostPath.c_str()) != 0) return errorFor(hostPath, errno);
  return kNoError;
}

ErrorNumber HostFileService::renameHost(std::string_view from, std::string_view to,
                                        std::string& hostFrom, std::string& hostTo) {
  if (ErrorNumber e = drives_.resolve(from, hostFrom)) return e;
  if (ErrorNumber e = drives_.resolve(to, hostTo)) return e;
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    const int renameErrno = errno;
    if (renameErrno == EXDEV) return kPathFileAccessError;
    // A file that is there was not found: the new name's directory is missing.
    if (renameErrno == ENOENT && ::access(hostFrom.c_str(), F_OK) == 0) return kPathNotFound;
    return errorFor(hostFrom, renameErrno);
  }
  return kNoError;
}

ErrorNumber HostFileService::renameUnsynced(std::string_view from, std::string_view to) {
  std::string hostFrom, hostTo;
  return renameHost(from, to, hostFrom, hostTo);
}

ErrorNumber HostFileService::syncDirectory(std::string_view dosDirectory) {
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(dosDirectory, hostPath)) return e;
  const int error = syncHostDirectory(hostPath);
  return error == 0 ? kNoError : errorFor(hostPath + "/.", error);
}

ErrorNumber HostFileService::rename(std::string_view from, std::string_view to) {
  std::string hostFrom, hostTo;
  if (ErrorNumber e = renameHost(from, to, hostFrom, hostTo)) return e;
  const std::string toDirectory = parentDirectory(hostTo);
  const std::string fromDirectory = parentDirectory(hostFrom);
  int error = syncHostDirectory(toDirectory);
  if (error == 0 && fromDirectory != toDirectory) error = syncHostDirectory(fromDirectory);
  return errorNumberFromErrno(error);
}

ErrorNumber HostFileService::list(std::string_view dosDirectory,
                                  std::vector<DirectoryEntry>& entries) {
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(dosDirectory, hostPath)) return e;
  std::error_code error;
  std::filesystem::directory_iterator it(hostPath, error);
  if (error) return errorFor(hostPath + "/.", error.value());
  entries.clear();
  for (const auto& item : it) {
    struct stat info;
    if (::stat(item.path().c_str(), &info) != 0) continue;
    entries.push_back({item.path().filename().string(), static_cast<std::uint64_t>(info.st_size),
                       info.st_mtime, S_ISDIR(info.st_mode)});
  }
  return kNoError;
}

ErrorNumber HostFileService::freeSpace(std::string_view dosPath, std::uint64_t& bytes) {
  std::string hostPath;
  if (ErrorNumber e = drives_.resolve(dosPath, hostPath)) return e;
  struct statvfs info;
  if (::statvfs(hostPath.c_str(), &info) != 0) return errorFor(hostPath + "/.", errno);
  bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  return kNoError;
}

}  // namespace pf::platform
