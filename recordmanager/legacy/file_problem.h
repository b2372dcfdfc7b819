#ifndef PF_RECORDMANAGER_LEGACY_FILE_PROBLEM_H_
#define PF_RECORDMANAGER_LEGACY_FILE_PROBLEM_H_

#include <string>

#include "recordmanager/status.h"

namespace pf::recordmanager::legacy {

// Why a file of the DOS record manager cannot be served. Reading such a
// file is a long chain of checks over untrusted bytes; each check that
// fails throws one of these, and openLegacyFile turns it into a status and
// a message. Nothing outside recordmanager/legacy/ ever sees one.
struct FileProblem {
  Status status;
  std::string message;
};

// The file is of a known format but its parts contradict each other or
// reach outside the file: kIoError.
[[noreturn]] void refuseDamaged(std::string message);

// The file is not of these formats, or uses a variant we do not read
// (compressed records, version 7 and later, ...): kNotRecordFile.
[[noreturn]] void refuseUnsupported(std::string message);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_FILE_PROBLEM_H_
