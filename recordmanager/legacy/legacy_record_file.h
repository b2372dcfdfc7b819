#ifndef PF_RECORDMANAGER_LEGACY_LEGACY_RECORD_FILE_H_
#define PF_RECORDMANAGER_LEGACY_LEGACY_RECORD_FILE_H_

#include <memory>
#include <string>
#include <string_view>

#include "recordmanager/record_file.h"

namespace pf::recordmanager::legacy {

// True when `firstBytes` (the file's first bytes, at least 4) carry the
// signature of a file written by the DOS record manager.
bool hasLegacySignature(std::string_view firstBytes);

// Opens a file written by the DOS record manager, read-only. On failure
// returns null, sets `status` and, when `problem` is given, a sentence
// naming what is wrong with the file.
std::unique_ptr<RecordFile> openLegacyFile(const std::string& path, Status& status,
                                           std::string* problem = nullptr);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_LEGACY_RECORD_FILE_H_
