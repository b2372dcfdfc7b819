#ifndef PF_PLATFORM_HOST_FILES_H_
#define PF_PLATFORM_HOST_FILES_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pf::platform {

// Plain host-file helpers for the tools and the record files, which name
// host paths directly rather than through the DOS file services.

enum class FileRead {
  kRead,
  kNotRegularFile,  // a directory, FIFO, socket or device: nothing read
  kFailed,          // errno says why
};

// Reads at most `maximum` bytes from the start of the host file `hostPath`
// into `bytes`; `whole` tells whether that was all of the file. Only a
// regular file is read, and the open never waits (a FIFO with no writer
// would hold it for ever). On anything but kRead, `bytes` is empty and
// `whole` false.
FileRead readRegularFile(const std::string& hostPath, std::size_t maximum, std::string& bytes,
                         bool& whole);

// Replaces (or makes) the host file `hostPath` with `bytes`: written whole
// and synced under an unguessable name beside it, made exclusively,
// renamed into place, and the directory synced. A replaced file keeps its
// mode, a new one gets 0666 less the umask; a symbolic link at `hostPath`
// is replaced itself, its target never written. Returns 0, or errno
// (EISDIR for a directory); on failure `hostPath` is as it was and nothing
// is left behind, unless only the sync of the directory failed.
int replaceFile(const std::string& hostPath, std::string_view bytes);

// Makes the new host file `hostPath` with `bytes`, written whole and
// synced under an unguessable name beside it and linked into place, which
// never replaces anything: EEXIST when anything is at `hostPath`, a
// symbolic link (even one to nothing) included. The file gets 0666 less
// the umask. Returns 0 or errno; on failure nothing is made or left
// behind, unless only the sync of the directory failed.
int createFile(const std::string& hostPath, std::string_view bytes);

// The permissions a file made now gets when it replaces none: 0666 less
// the process's umask.
mode_t newFileMode();

// The directory that holds the host file `hostPath` ("." for a bare name).
std::string parentDirectory(const std::string& hostPath);

// Makes the entries of the host directory `hostDirectory` durable (renames
// into and out of it included). Returns 0 or errno; a file system that
// cannot sync a directory (EINVAL) counts as done.
int syncHostDirectory(const std::string& hostDirectory);

}  // namespace pf::platform

#endif  // PF_PLATFORM_HOST_FILES_H_
