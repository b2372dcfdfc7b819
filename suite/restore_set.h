#ifndef PF_SUITE_RESTORE_SET_H_
#define PF_SUITE_RESTORE_SET_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_service.h"

namespace pf::suite {

// A restore puts the backup's data files in place all together or not at
// all. It first writes each file whole beside its target under a staged
// name ("PORT~q3ZkA9.$$$"), durably, and verifies it; then it records the
// set in kRestoreSetFile, renames the staged files over their targets and
// removes the record. A run that ends between the record and its removal
// (killed, or the system gone down) leaves the record, and the next start
// of any program of the suite finishes the renames: every staged file was
// complete and verified before the record was written.
//
// All names are in the current directory, the suite's; the record holds
// bare file names only.

// The record of a set being put in place.
inline constexpr std::string_view kRestoreSetFile = "RESTORE.SET";
// Far larger than a record of three files; a larger file is no record.
inline constexpr std::size_t kMostRestoreSetBytes = 1024;

// One file of the set: the staged copy and the data file it becomes.
struct StagedFile {
  std::string staged;
  std::string target;

  bool operator==(const StagedFile&) const = default;
};

// The record's text for `set`.
std::string restoreSetText(std::span<const StagedFile> set);

// Reads a record's text, taken as hostile: a header line, then one to
// three lines "STAGED TARGET", each target a different data file of the
// suite and each staged name one a restore makes for it (its main part,
// "~", six letters or digits, ".$$$"). False with `problem` set to what is
// wrong otherwise.
bool parseRestoreSet(std::string_view text, std::vector<StagedFile>& set, std::string& problem);

// Writes the record of `set` durably: under a temporary name first, then
// renamed to kRestoreSetFile.
platform::ErrorNumber writeRestoreSet(platform::FileService& files,
                                      std::span<const StagedFile> set);

// Renames each staged file of `set` over its target, with the signals that
// end a program held back, makes the renames durable and removes the
// record. A staged file that is gone was renamed by an earlier attempt. On
// failure returns its error and sets `failedName` to the file concerned;
// the record stays, so a later attempt finishes the set.
// REQUIRES: the caller holds the suite directory's lock.
platform::ErrorNumber completeRestoreSet(platform::FileService& files,
                                         std::span<const StagedFile> set, std::string& failedName);

// What a program's start found of an interrupted restore.
struct Recovery {
  enum Outcome { kNone, kFinished, kBadRecord, kFailed };
  Outcome outcome = kNone;
  std::string message;  // a sentence for the user; empty for kNone
};

// Finishes the set of an interrupted restore, if a record of one is in the
// current directory, under the directory's lock (waiting for it). A record
// that does not read as one is reported and left alone, and so are the
// files.
Recovery finishInterruptedRestore(platform::FileService& files);

// For a program's main(), before its screen starts: finishes an
// interrupted restore in the current directory and says what it did in one
// line on stderr, "PROGRAM: ...".
void finishInterruptedRestoreAtStart(std::string_view program);

}  // namespace pf::suite

#endif  // PF_SUITE_RESTORE_SET_H_
