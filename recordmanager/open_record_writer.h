#ifndef PF_RECORDMANAGER_OPEN_RECORD_WRITER_H_
#define PF_RECORDMANAGER_OPEN_RECORD_WRITER_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Whether the record file `path` holds changes of a writer that was cut
// short outside the file itself (committed records still in a log beside
// it, a journal to roll back), so that a copy of its bytes alone could
// miss records or be torn. Cheap: it looks at the file's header and at the
// files beside it. A writer at work leaves the file so, too, until it is
// done; ask while holding the directory's lock.
bool recordFileNeedsSettling(const std::string& path);

// Puts such a file at rest, as the next import would: afterwards the file
// alone holds every committed record. Takes the directory's lock while it
// works (the caller must not hold it), waiting for a writer at work. False
// with `error` set on failure.
bool settleRecordFile(const std::string& path, const RecordLayout& layout, std::string& error);

// The names of the files a writer may keep beside the record file named
// `name` (its journal, its log) and that belong to that file alone.
// Whoever puts another file at `name` removes them first: they would be
// applied to the new file.
std::vector<std::string> recordSideFiles(std::string_view name);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_OPEN_RECORD_WRITER_H_
