#include "tools/pfdata/record_convert.h"

#include <filesystem>
#include <memory>

#include "platform/quoted_value.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/open_record_writer.h"
#include "tools/pfdata/record_dump.h"

namespace pf::pfdata {

using recordmanager::RecordLayout;
using recordmanager::Status;

namespace {

// Whether the record file `path` holds no record. Asked while our writer
// of it is open, so no other writer can add one before our commit: a
// file that is not there yet, or a table our writer has just made and not
// committed, holds none.
bool holdsNoRecord(const std::string& path, int keyNumber, std::string& error) {
  Status status;
  std::unique_ptr<recordmanager::RecordFile> file = recordmanager::openRecordFile(path, status);
  if (!file) {
    if (status == recordmanager::kFileNotFound || status == recordmanager::kNotRecordFile)
      return true;
    error =
        "cannot read " + platform::quotedPath(path) + " (status " + std::to_string(status) + ")";
    return false;
  }
  std::string_view record, key;
  status = file->getGreaterOrEqual(keyNumber, "", record, key);
  if (status == recordmanager::kEndOfFile) return true;
  error = status == recordmanager::kOk
              ? platform::quotedPath(path) +
                    " already holds records; convert fills an empty record file only"
              : "cannot read " + platform::quotedPath(path) + " (status " + std::to_string(status) +
                    ")";
  return false;
}

}  // namespace

bool convertRecordFile(const std::string& sourcePath, const std::string& targetPath,
                       std::size_t& copied, std::string& error) {
  copied = 0;
  const RecordLayout* layout = nullptr;
  std::unique_ptr<recordmanager::RecordFile> source = openListedFile(sourcePath, layout, error);
  if (!source) return false;
  // Nothing at the target's name: a new SQLite file, which appears whole
  // at the commit and never replaces anything that came meanwhile.
  std::error_code failed;
  const bool targetThere =
      std::filesystem::exists(std::filesystem::symlink_status(targetPath, failed));
  std::unique_ptr<recordmanager::RecordWriter> writer =
      recordmanager::openRecordWriter(targetPath, *layout, error,
                                      targetThere ? recordmanager::WriteTarget::kAddOrCreate
                                                  : recordmanager::WriteTarget::kNewFileOnly);
  if (!writer) return false;
  // Along the lowest key: records of equal keys come in the order they
  // were added, and keep it in the target. Of the suite's two layouts
  // that key has the fewest segments (history's keys share theirs;
  // PORT.DAT's key 1 is kind then symbol), so records equal along any
  // other key are equal along it too, and every key keeps its order.
  const int keyNumber = recordmanager::storedKeys(*layout).front();
  if (!holdsNoRecord(targetPath, keyNumber, error)) return false;
  std::string_view record, key;
  Status status;
  for (status = source->getGreaterOrEqual(keyNumber, "", record, key); status == recordmanager::kOk;
       status = source->getNext(record, key)) {
    if (!writer->add(record, error)) return false;
    ++copied;
  }
  if (status != recordmanager::kEndOfFile) {
    error = "reading " + platform::quotedPath(sourcePath) + " failed at record " +
            std::to_string(copied + 1) + " with status " + std::to_string(status);
    return false;
  }
  // Returning before commit() leaves the target as it was.
  return writer->commit(error);
}

}  // namespace pf::pfdata
