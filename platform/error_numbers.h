#ifndef PF_PLATFORM_ERROR_NUMBERS_H_
#define PF_PLATFORM_ERROR_NUMBERS_H_

#include <cstdint>
#include <string_view>

namespace pf::platform {

// The classic run-time error numbers that file, device and console
// operations hand to the program's error trap. 0 is success.
enum ErrorNumber : std::int16_t {
  kNoError = 0,
  kDeviceFault = 25,  // printer off or not answering
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,  // also: not a screen image, or one too large
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The error number for a failed host call that set `hostErrno`. The one
// place where host errors become ours.
ErrorNumber errorNumberFromErrno(int hostErrno);

// A short English description, for notices ("disk full").
std::string_view describeError(int errorNumber);

}  // namespace pf::platform

#endif  // PF_PLATFORM_ERROR_NUMBERS_H_
