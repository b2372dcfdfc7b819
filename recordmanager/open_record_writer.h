#ifndef PF_RECORDMANAGER_OPEN_RECORD_WRITER_H_
#define PF_RECORDMANAGER_OPEN_RECORD_WRITER_H_

#include <memory>
#include <string>

#include "recordmanager/record_layout.h"
#include "recordmanager/record_writer.h"

namespace pf::recordmanager {

// Opens `path` for adding records of `layout`, in the kind of file this
// system writes (today always one of our SQLite files): creates the file
// when it is missing (see WriteTarget), otherwise requires that the file
// holds that layout. Writers of files in one directory take turns. On
// failure returns null and sets `error` to a sentence.
// REQUIRES: `layout` is sound, as historyLayout() and positionsLayout() are.
//
// This is the one place that picks the kind of file written.
std::unique_ptr<RecordWriter> openRecordWriter(const std::string& path, const RecordLayout& layout,
                                               std::string& error,
                                               WriteTarget target = WriteTarget::kAddOrCreate);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_OPEN_RECORD_WRITER_H_
