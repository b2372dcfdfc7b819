#ifndef PF_RECORDMANAGER_STATUS_FROM_ERRNO_H_
#define PF_RECORDMANAGER_STATUS_FROM_ERRNO_H_

#include <cstddef>
#include <string>

#include "recordmanager/status.h"

namespace pf::recordmanager {

// The status of a record file whose open (or stat) of `path` failed with
// the host error `error` (an errno value; 0 when the host gave none).
// Every kind of record file answers alike:
//  - kFileNotFound: no file of that name in a directory that exists;
//  - kDirectoryError: the name leads through a directory that does not
//    exist, or through something that is no directory;
//  - kPermissionError: the file, or a directory on the way, may not be
//    read (EACCES, EPERM);
//  - kIoError: anything else (a host fault, no errno).
Status statusFromErrno(int error, const std::string& path);

// Reads at most `maximum` bytes from the start of the file at `path` into
// `bytes`. kOk; kNotRecordFile, with nothing read, when `path` leads to
// anything but a regular file (a FIFO is never waited on); otherwise the
// status of statusFromErrno.
Status readStartOfFile(const std::string& path, std::size_t maximum, std::string& bytes);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_STATUS_FROM_ERRNO_H_
