#ifndef PF_RECORDMANAGER_OPEN_RECORD_FILE_H_
#define PF_RECORDMANAGER_OPEN_RECORD_FILE_H_

#include <functional>
#include <memory>
#include <string>

#include "recordmanager/record_file.h"
#include "recordmanager/record_layout.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// Opens `path` read-only as a record file of either kind, choosing by the
// file's signature. Never creates or changes the file. On failure returns
// null and sets `status` (kFileNotFound, kNotRecordFile, kIoError, ...).
//
// This is the one place that knows the kinds of record file: a new kind
// is one more signature here.
std::unique_ptr<RecordFile> openRecordFile(const std::string& path, Status& status);

// Opens `path` read-only as one of our record files, which carry their
// layout (fields, keys, listing key): an SQLite file, or a table on a
// PostgreSQL server that a pointer file at `path` names. For the tools
// that list or copy the fields of a record file, whatever engine keeps
// it. On success `layout` points into the returned file. On failure
// returns null and sets `status` and `problem` (a sentence; it names the
// server and the table, never a password). The DOS suite's files carry no
// layout and are refused, as any other file is.
std::unique_ptr<RecordFile> openRecordFileWithLayout(const std::string& path, Status& status,
                                                     std::string& problem,
                                                     const RecordLayout*& layout);

// How the record manager opens a file: openRecordFile, or, in a test, a
// function that wraps what it opens (RecordFileWrapper) to inject faults.
using RecordFileOpener =
    std::function<std::unique_ptr<RecordFile>(const std::string& path, Status& status)>;

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_OPEN_RECORD_FILE_H_
