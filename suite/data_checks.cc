/*
 * Checks a data file before it replaces the suite's own. Configuration text must yield all its
 * items under the reader's rules. A record file must open, match the layout's record length and
 * every key length, and then read back along its keys. Lengths are compared before any record is
 * read, and each check stops at its first problem.
 */
#include "suite/data_checks.h"

#include <array>
#include <memory>

#include "recordmanager/open_record_file.h"
#include "suite/configuration_items.h"

namespace pf::suite {
namespace {

using recordmanager::Status;

std::string statusText(Status status) { return "status " + std::to_string(status); }

// Reads every record along key `keyNumber`; false with `problem` set.
bool readAlong(recordmanager::RecordFile& file, int keyNumber, std::string& problem) {
  std::string_view record, key;
  std::size_t count = 0;
  // The empty key with getGreaterOrEqual starts at the first record in key order, and only
  // kEndOfFile ends the walk as success; with two records read before a failure, the problem names
  // record 3.
  Status status = file.getGreaterOrEqual(keyNumber, "", record, key);
  for (; status == recordmanager::kOk; status = file.getNext(record, key)) ++count;
  if (status == recordmanager::kEndOfFile) return true;
  problem = "record " + std::to_string(count + 1) + " along key " + std::to_string(keyNumber) +
            " cannot be read (" + statusText(status) + ")";
  return false;
}

}  // namespace

bool checkConfigurationText(std::string_view text, std::string& problem) {
  std::array<std::string, kConfigurationItems> items;
  return readConfigurationItems(text, items, problem);
}

bool checkRecordFile(const std::string& hostPath, const recordmanager::RecordLayout& layout,
                     std::string& problem) {
  Status status = recordmanager::kOk;
  std::unique_ptr<recordmanager::RecordFile> file = recordmanager::openRecordFile(hostPath, status);
  if (!file) {
    problem = status == recordmanager::kNotRecordFile
                  ? "not a record file"
                  : "cannot be opened (" + statusText(status) + ")";
    return false;
  }
  if (file->recordLength() != layout.recordLength()) {
    problem = "records of " + std::to_string(file->recordLength()) + " bytes, not " +
              std::to_string(layout.recordLength());
    return false;
  }
  for (const auto& key : layout.keys) {
    if (file->keyLength(key.number) != key.length()) {
      problem =
          "no key " + std::to_string(key.number) + " of " + std::to_string(key.length()) + " bytes";
      return false;
    }
  }
  for (const auto& key : layout.keys) {
    // Only keys that are their own storage key are walked.
    if (layout.storageKey(key.number) == key.number && !readAlong(*file, key.number, problem)) {
      return false;
    }
  }
  return true;
}

}  // namespace pf::suite
