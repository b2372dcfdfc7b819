/*
 * Maps host errno values onto the program's classic error numbers, and error numbers onto short
 * English descriptions for notices.
 */
#include "platform/error_numbers.h"

#include <cerrno>

namespace pf::platform {

// Several host errors fold into one number, and any errno not listed becomes kDeviceIoError. 0
// maps to kNoError, so a caller may pass a call's saved errno unchecked.
ErrorNumber errorNumberFromErrno(int hostErrno) {
  switch (hostErrno) {
    case 0:
      return kNoError;
    case ENOENT:
      return kFileNotFound;
    // ENOTDIR means a component of the path is not a directory, so the path, not the file, is
    // missing.
    case ENOTDIR:
      return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kPermissionDenied;
    // A name that exists but is a directory, or is already taken, reports a path/file access error
    // rather than kFileAlreadyExists.
    case EISDIR:
    case EEXIST:
      return kPathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    // No such device or no medium is treated like an empty drive.
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    default:
      return kDeviceIoError;
  }
}

// Takes any int; numbers not listed, kNoError included, give "error".
std::string_view describeError(int errorNumber) {
  switch (errorNumber) {
    case kDeviceFault:
      return "device fault";
    case kOutOfPaper:
      return "out of paper";
    case kBadFileNameOrNumber:
      return "bad file name or number";
    case kFileNotFound:
      return "file not found";
    case kBadFileMode:
      return "bad file mode";
    case kDeviceIoError:
      return "device I/O error";
    case kFileAlreadyExists:
      return "file already exists";
    case kDiskFull:
      return "disk full";
    case kInputPastEnd:
      return "input past end of file";
    case kBadFileName:
      return "bad file name";
    case kTooManyFiles:
      return "too many files";
    case kPermissionDenied:
      return "permission denied";
    case kDiskNotReady:
      return "disk not ready";
    case kPathFileAccessError:
      return "path/file access error";
    case kPathNotFound:
      return "path not found";
    default:
      return "error";
  }
}

}  // namespace pf::platform
