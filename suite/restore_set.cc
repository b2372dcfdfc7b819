/*
 * Keeps the record of a restore set in the current directory: restoreSetText writes it,
 * parseRestoreSet reads it back and refuses any name outside the suite's data files and their
 * staged copies, and writeRestoreSet puts it in place through a temporary and a rename.
 * completeRestoreSet renames the staged copies over their targets and removes the record.
 * finishInterruptedRestore reads the record without a lock and returns at once when there is none;
 * otherwise it takes the directory's lock, reads again, parses and completes. The record, the
 * staged copies and the data files are all shared, through the current directory, with any other
 * program of the suite.
 */
#include "suite/restore_set.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "platform/directory_lock.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/quoted_value.h"
#include "platform/signal_blocker.h"
#include "recordmanager/open_record_writer.h"
#include "suite/suite_files.h"

namespace pf::suite {
namespace {

using platform::ErrorNumber;
using platform::kNoError;

// parseRestoreSet compares the first line with this text exactly, so a record in any other format
// is refused.
constexpr std::string_view kHeader = "PFSUITE RESTORE SET 1";
constexpr std::size_t kUniqueLength = 6;  // letters and digits after "~"
// The suite directory as a DOS path and as the host's.
constexpr std::string_view kHere = ".";
const char kHostHere[] = ".";

// The text before the first dot, or the whole name when it has none: "HISTORY.DAT" gives
// "HISTORY".
std::string_view mainPart(std::string_view name) { return name.substr(0, name.find('.')); }

// Whether `staged` is a name a restore makes for `target`.
bool isStagedNameOf(std::string_view staged, std::string_view target) {
  const std::string_view base = mainPart(target);
  const std::string tail = "." + std::string(kStagedExtension);
  // For "CONFIG.DAT" the length must be 6 + 1 + 6 + 4 = 17, as in "CONFIG~a1B2c3.$$$". A fixed
  // length with only letters or digits in the unique part leaves no room for a separator or a
  // second dot.
  if (staged.size() != base.size() + 1 + kUniqueLength + tail.size()) return false;
  if (!staged.starts_with(base) || staged[base.size()] != '~' || !staged.ends_with(tail)) {
    return false;
  }
  const std::string_view unique = staged.substr(base.size() + 1, kUniqueLength);
  return std::all_of(unique.begin(), unique.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool isDataFile(std::string_view name) {
  return std::find(kDataFiles.begin(), kDataFiles.end(), name) != kDataFiles.end();
}

// Reads one "STAGED TARGET" line into `file`; false with `problem` set.
bool parseLine(std::string_view line, StagedFile& file, std::string& problem) {
  // Only the first blank splits the line, so a second blank stays in the target, and " CONFIG.DAT"
  // fails as no data file.
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    problem = "no blank between two names";
    return false;
  }
  file.staged = std::string(line.substr(0, blank));
  file.target = std::string(line.substr(blank + 1));
  if (!isDataFile(file.target)) {
    problem = "not a data file of the suite: " + platform::quotedValue(file.target);
    return false;
  }
  if (!isStagedNameOf(file.staged, file.target)) {
    problem = "not a staged copy of " + file.target + ": " + platform::quotedValue(file.staged);
    return false;
  }
  return true;
}

// Whether the staged file `name` is still there to be renamed: kNoError
// with `present` set, or the error of a file that cannot be taken (one
// that is not a regular file, never through a link).
ErrorNumber stagedPresent(platform::FileService& files, const std::string& name, bool& present) {
  platform::FileHandle handle;
  // A missing file counts as already renamed (kNoError, not present); a link or a file that is not
  // regular returns its error and stops the whole set.
  const ErrorNumber error = files.openRegularForReading(name, handle);
  present = error == kNoError;
  if (error == platform::kFileNotFound) return kNoError;
  if (error != kNoError) return error;
  return files.close(handle);
}

// Reads the record, never through a link and never more than one byte past
// its largest size.
ErrorNumber readRecord(platform::FileService& files, std::string& text) {
  platform::FileHandle handle;
  if (auto e = files.openRegularForReading(kRestoreSetFile, handle)) return e;
  text.clear();
  std::string block;
  ErrorNumber error = kNoError;
  // Each read asks for no more than fills text to kMostRestoreSetBytes + 1, so at most 1025 bytes
  // are kept, and parseRestoreSet then refuses an oversized record by its size alone.
  while (text.size() <= kMostRestoreSetBytes) {
    if ((error = files.read(handle, kMostRestoreSetBytes + 1 - text.size(), block)) ||
        block.empty()) {
      break;
    }
    text += block;
  }
  const ErrorNumber closed = files.close(handle);
  // The read's error wins over the close's, but the handle is closed either way.
  return error != kNoError ? error : closed;
}

std::string targetNames(std::span<const StagedFile> set) {
  std::string names;
  // Joined with ", ", for example "CONFIG.DAT, PORT.DAT, HISTORY.DAT".
  for (const StagedFile& file : set) names += (names.empty() ? "" : ", ") + file.target;
  return names;
}

// Removes the journal and log of the record file `target`: they belong to
// the file a restore replaces and would be applied to the backup's copy.
ErrorNumber removeSideFiles(platform::FileService& files, std::string_view target) {
  // CONFIG.DAT is text and has no side files, so nothing is removed for it.
  if (std::find(kRecordFiles.begin(), kRecordFiles.end(), target) == kRecordFiles.end()) {
    return kNoError;
  }
  for (const std::string& side : recordmanager::recordSideFiles(target)) {
    const ErrorNumber removed = files.remove(side);
    // A side file that is already gone is no failure, so a repeated attempt gets past this step.
    if (removed != kNoError && removed != platform::kFileNotFound) return removed;
  }
  return kNoError;
}

}  // namespace

std::string restoreSetText(std::span<const StagedFile> set) {
  std::string text = std::string(kHeader) + "\n";
  for (const StagedFile& file : set) text += file.staged + " " + file.target + "\n";
  return text;
}

bool parseRestoreSet(std::string_view text, std::vector<StagedFile>& set, std::string& problem) {
  set.clear();
  if (text.size() > kMostRestoreSetBytes) {
    problem = "larger than " + std::to_string(kMostRestoreSetBytes) + " bytes";
    return false;
  }
  // With the last byte a line end, find never returns npos inside the loop below, and the last
  // line is checked like the others.
  if (text.empty() || text.back() != '\n') {
    problem = "does not end with a line end";
    return false;
  }
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::string where = "line " + std::to_string(++lineNumber) + ": ";
    if (lineNumber == 1) {
      if (line == kHeader) continue;
      problem = where + "not the header " + platform::quotedValue(line);
      return false;
    }
    // Checked before the line is parsed: together with the duplicate check below, this allows at
    // most three lines, each naming a different data file.
    if (set.size() == kDataFiles.size()) {
      problem = where + "more files than the suite has";
      return false;
    }
    StagedFile file;
    if (!parseLine(line, file, problem)) {
      problem = where + problem;
      return false;
    }
    for (const StagedFile& earlier : set) {
      if (earlier.target == file.target) {
        problem = where + file.target + " named twice";
        return false;
      }
    }
    set.push_back(std::move(file));
  }
  if (set.empty()) {
    problem = "names no file";
    return false;
  }
  return true;
}

ErrorNumber writeRestoreSet(platform::FileService& files, std::span<const StagedFile> set) {
  platform::FileHandle handle;
  std::string temporary;
  // Write, flush, close and rename run in order, and the first error skips the steps after it.
  // Close always runs, and on any error the temporary is removed.
  if (auto e = files.createTemporary(kRestoreSetFile, kStagedExtension, "", handle, temporary)) {
    return e;
  }
  ErrorNumber error = files.write(handle, restoreSetText(set));
  if (error == kNoError) error = files.flush(handle);
  const ErrorNumber closed = files.close(handle);
  if (error == kNoError) error = closed;
  if (error == kNoError) error = files.rename(temporary, kRestoreSetFile);
  if (error != kNoError) files.remove(temporary);
  return error;
}

ErrorNumber completeRestoreSet(platform::FileService& files, std::span<const StagedFile> set,
                               std::string& failedName) {
  // Held until the function returns, so the renames, the directory sync and the record's removal
  // are not cut short by the signals it holds back.
  platform::SignalBlocker holdSignals;
  for (const StagedFile& file : set) {
    // Set before each step, so on an early return it names the target being handled.
    failedName = file.target;
    bool present = false;
    if (auto e = stagedPresent(files, file.staged, present)) return e;
    if (!present) continue;
    // Side files go first: a rename before them would leave the replaced file's journal beside the
    // backup's copy.
    if (auto e = removeSideFiles(files, file.target)) return e;
    if (auto e = files.renameUnsynced(file.staged, file.target)) return e;
  }
  // The renames are unsynced; one sync of the directory makes them all durable before the record
  // is removed, so a crash cannot keep the record's removal while losing a rename.
  if (auto e = files.syncDirectory(kHere)) return e;
  failedName = kRestoreSetFile;
  // A record that is already gone counts as done.
  const ErrorNumber removed = files.remove(kRestoreSetFile);
  return removed == platform::kFileNotFound ? kNoError : removed;
}

Recovery finishInterruptedRestore(platform::FileService& files) {
  Recovery recovery;
  std::string text;
  // Cheap when there is nothing to do: no lock is taken.
  ErrorNumber error = readRecord(files, text);
  // Any other read error still goes on to take the lock and read again.
  if (error == platform::kFileNotFound) return recovery;
  platform::DirectoryLock lock;
  // A nonzero result is an errno value, reported in the message; nothing is renamed.
  if (const int failure = lock.lock(kHostHere)) {
    recovery.outcome = Recovery::kFailed;
    recovery.message =
        "cannot lock the current directory to finish an interrupted restore (" +
        std::string(platform::describeError(platform::errorNumberFromErrno(failure))) + ")";
    return recovery;
  }
  // Read again under the lock: a restore that held it has finished by now.
  if (error == kNoError) error = readRecord(files, text);
  // The restore that held the lock has removed its record, so there is nothing left to do.
  if (error == platform::kFileNotFound) return recovery;
  std::vector<StagedFile> set;
  std::string problem;
  // A read error is reported as a bad record, and the files are left alone.
  if (error != kNoError) {
    problem = platform::describeError(error);
  } else {
    // The result is not needed: problem starts empty and parseRestoreSet sets it only when it
    // fails.
    parseRestoreSet(text, set, problem);
  }
  if (!problem.empty()) {
    recovery.outcome = Recovery::kBadRecord;
    recovery.message = std::string(kRestoreSetFile) + " is not a record of a restore (" + problem +
                       "); nothing done: the data files may mix a backup and earlier files";
    return recovery;
  }
  std::string failedName;
  // On failure the record stays, so the next start tries the set again.
  if (auto e = completeRestoreSet(files, set, failedName)) {
    recovery.outcome = Recovery::kFailed;
    recovery.message = "cannot finish an interrupted restore: " + failedName + ": " +
                       std::string(platform::describeError(e));
    return recovery;
  }
  recovery.outcome = Recovery::kFinished;
  recovery.message = "finished an interrupted restore: " + targetNames(set) + " are the backup's";
  return recovery;
}

void finishInterruptedRestoreAtStart(std::string_view program) {
  const platform::DriveTable drives;
  platform::HostFileService files(drives);
  const Recovery recovery = finishInterruptedRestore(files);
  // Nothing is printed when there was no record.
  if (recovery.outcome != Recovery::kNone) std::cerr << program << ": " << recovery.message << '\n';
}

}  // namespace pf::suite
