#ifndef PF_RECORDMANAGER_STATUS_H_
#define PF_RECORDMANAGER_STATUS_H_

#include <cstdint>

namespace pf::recordmanager {

// Status of a record-manager call: 0 for success, otherwise one of the
// record manager's usual codes. The programs act on a few of them; the
// others are reported as numbers.
enum Status : std::uint16_t {
  kOk = 0,
  kInvalidOperation = 1,
  kIoError = 2,
  kFileNotOpen = 3,
  kKeyNotFound = 4,
  kInvalidKeyNumber = 6,
  kDifferentKeyNumber = 7,
  kInvalidPositioning = 8,
  kEndOfFile = 9,
  kInvalidFileName = 11,
  kFileNotFound = 12,
  kRecordManagerInactive = 20,
  kKeyBufferTooShort = 21,
  kDataBufferTooShort = 22,
  kPositionBlockTooShort = 23,
  kNotRecordFile = 30,
  kDirectoryError = 35,
  kFileInUse = 85,        // another process holds the file locked past our wait
  kPermissionError = 94,  // the host does not let us open the file
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_STATUS_H_
