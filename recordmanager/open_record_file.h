#ifndef PF_RECORDMANAGER_OPEN_RECORD_FILE_H_
#define PF_RECORDMANAGER_OPEN_RECORD_FILE_H_

#include <memory>
#include <string>

#include "recordmanager/record_file.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// Opens `path` read-only as a record file of either kind, choosing by the
// file's signature. Never creates or changes the file. On failure returns
// null and sets `status` (kFileNotFound, kNotRecordFile, kIoError, ...).
std::unique_ptr<RecordFile> openRecordFile(const std::string& path, Status& status);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_OPEN_RECORD_FILE_H_
