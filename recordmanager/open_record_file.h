#ifndef PF_RECORDMANAGER_OPEN_RECORD_FILE_H_
#define PF_RECORDMANAGER_OPEN_RECORD_FILE_H_

#include <functional>
#include <memory>
#include <string>

#include "recordmanager/record_file.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// Opens `path` read-only as a record file of either kind, choosing by the
// file's signature. Never creates or changes the file. On failure returns
// null and sets `status` (kFileNotFound, kNotRecordFile, kIoError, ...).
//
// This is the one place that knows the kinds of record file: a new kind
// is one more signature here.
std::unique_ptr<RecordFile> openRecordFile(const std::string& path, Status& status);

// How the record manager opens a file: openRecordFile, or, in a test, a
// function that wraps what it opens (RecordFileWrapper) to inject faults.
using RecordFileOpener =
    std::function<std::unique_ptr<RecordFile>(const std::string& path, Status& status)>;

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_OPEN_RECORD_FILE_H_
