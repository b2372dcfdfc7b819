#include "filescreen/backup_restore.h"

#include <cerrno>
#include <optional>
#include <thread>
#include <vector>

#include "filescreen/file_transfer.h"
#include "platform/directory_lock.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/record_layout.h"
#include "suite/data_checks.h"
#include "suite/database_records.h"
#include "suite/restore_set.h"
#include "suite/suite_files.h"

namespace pf::filescreen {
namespace {

using platform::ErrorNumber;
using platform::kNoError;
using suite::kDataFiles;

// The current directory, as the data files are named, and as the host
// names it for the lock.
constexpr std::string_view kHere = "";
const char kHostHere[] = ".";
constexpr std::chrono::milliseconds kLockPoll{100};

// Reports `error` of `transfer`; `consequence` says what it left behind.
void reportFailure(MessageLine& line, const FileTransfer& transfer, ErrorNumber error,
                   std::string_view what, std::string_view consequence) {
  if (error == kCancelled) {
    line.result(std::string(what) + " cancelled - " + std::string(consequence));
    return;
  }
  const std::string tail = ": " + describeOutcome(error) + " - " + std::string(consequence);
  const std::size_t room = kMessageRoom > tail.size() ? kMessageRoom - tail.size() : 0;
  line.error(fitPath(transfer.failedPath(), room) + tail);
}

// `text` cut at its end to `room` characters, marked with "...".
std::string cutToRoom(std::string text, std::size_t room) {
  if (text.size() > room) {
    text.resize(room - 3);
    text += "...";
  }
  return text;
}

// Reports that the file `path` cannot be restored for `problem`.
void reportBadFile(MessageLine& line, const std::string& path, const std::string& problem) {
  const std::string tail = ": " + problem + " - nothing restored";
  const std::size_t room = kMessageRoom > tail.size() + 20 ? kMessageRoom - tail.size() : 20;
  line.error(fitPath(path, room) + tail);
}

std::optional<std::string> askForPlace(MessageLine& line, std::string_view prompt,
                                       std::string& place) {
  auto typed = line.edit(prompt, place, kMaximumPlace);
  if (!typed) return std::nullopt;
  if (typed->empty()) {
    line.error("Type a drive and directory, such as A:\\ or /media/usb");
    return std::nullopt;
  }
  place = *typed;
  return typed;
}

// Reports `what` refused while another program changes the data files.
bool refuseWhileBusy(MessageLine& line, std::string_view what) {
  line.error(std::string(what) +
             " refused - another program is changing the data files; try later");
  return false;
}

// Takes the suite directory's lock, waiting up to `lockWait` with a
// message while another program holds it. False, reported, when it cannot
// be had.
bool lockSuiteDirectory(MessageLine& line, platform::DirectoryLock& lock, std::string_view what,
                        std::chrono::milliseconds lockWait) {
  const auto giveUp = std::chrono::steady_clock::now() + lockWait;
  int failure = lock.tryLock(kHostHere);
  if (failure == EWOULDBLOCK) {
    line.showNow("Waiting for another program to finish with the data files ...");
    while ((failure = lock.tryLock(kHostHere)) == EWOULDBLOCK &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(kLockPoll);
    }
  }
  if (failure == 0) return true;
  if (failure == EWOULDBLOCK) return refuseWhileBusy(line, what);
  line.error(std::string(what) + " refused - the data files' directory cannot be locked");
  return false;
}

// The suite's record files, each with its layout.
struct RecordFileOfSuite {
  std::string name;
  const recordmanager::RecordLayout& layout;
};

// Takes the lock for a backup with every record file at rest, so that a
// copy of each file's bytes is the whole file. A file that a writer cut
// short left with changes beside it (committed records still in a log)
// is first put at rest, as the next import would, which needs the lock
// let go meanwhile. False, reported, when the lock cannot be had or a
// file cannot be put at rest.
bool lockForBackup(MessageLine& line, platform::DirectoryLock& lock,
                   std::chrono::milliseconds lockWait) {
  const RecordFileOfSuite recordFiles[] = {
      {std::string(suite::kPositionsFile), recordmanager::positionsLayout()},
      {std::string(suite::kHistoryFile), recordmanager::historyLayout()}};
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!lockSuiteDirectory(line, lock, "Backup", lockWait)) return false;
    bool atRest = true;
    for (const auto& file : recordFiles)
      atRest &= !recordmanager::recordFileNeedsSettling(file.name);
    if (atRest) return true;
    lock.release();
    for (const auto& file : recordFiles) {
      std::string error;
      if (!recordmanager::settleRecordFile(file.name, file.layout, error)) {
        line.error(fitPath(error, kMessageRoom - 20) + " - nothing backed up");
        return false;
      }
    }
  }
  line.error("Backup refused - another program is changing the data files; try later");
  return false;
}

// The layouts of the record files, by their place in kDataFiles.
recordmanager::RecordLayout layoutOfDataFile(std::size_t index) {
  return index == 1 ? recordmanager::positionsLayout() : recordmanager::historyLayout();
}

// Puts in `contents`, in place of each data file that names a table, the
// records of that table as a record file of our own, so that the backup
// is a plain set of files; all the tables as one state of them, waiting
// up to `lockWait` for a writer of them to finish. False, reported, when
// a table cannot be read.
bool readTables(MessageLine& line, std::vector<std::string>& contents,
                std::chrono::milliseconds lockWait) {
  std::vector<std::string> tableFiles;
  for (std::size_t i = 1; i < kDataFiles.size(); ++i) {
    if (suite::namesTable(contents[i])) tableFiles.push_back(contents[i]);
  }
  if (tableFiles.empty()) return true;
  std::string error;
  bool busy = false;
  const bool read = suite::whileWritersWait(tableFiles, lockWait, busy, error, [&] {
    for (std::size_t i = 1; i < kDataFiles.size(); ++i) {
      if (!suite::namesTable(contents[i])) continue;
      line.showNow("Reading the records of " + std::string(kDataFiles[i]) + " from the server ...");
      std::string bytes;
      if (!suite::recordFileOfTable(contents[i], layoutOfDataFile(i), bytes, error)) return false;
      contents[i] = std::move(bytes);
    }
    return true;
  });
  if (read) return true;
  if (busy) return refuseWhileBusy(line, "Backup");
  line.error(cutToRoom(error, kMessageRoom - 20) + " - nothing backed up");
  return false;
}

// The DOS paths of the data files in `directory`.
std::vector<std::string> dataPaths(std::string_view directory) {
  std::vector<std::string> paths;
  for (std::string_view name : kDataFiles) paths.push_back(joinPath(directory, name));
  return paths;
}

// Whether the backup's CONFIG.DAT reads as a configuration; reported when not.
bool configurationReads(MessageLine& line, std::string_view source, const std::string& text) {
  std::string problem;
  if (suite::checkConfigurationText(text, problem)) return true;
  reportBadFile(line, joinPath(source, kDataFiles[0]), problem);
  return false;
}

// Whether the staged copies of PORT.DAT and HISTORY.DAT are record files of
// their layouts whose records all read; when not, `path` names the
// backup's file and `problem` what is wrong.
bool recordFilesRead(const platform::DriveTable& drives, const FileTransfer& transfer,
                     std::string_view source, std::string& path, std::string& problem) {
  for (std::size_t i = 1; i < kDataFiles.size(); ++i) {
    std::string hostPath;
    if (drives.resolve(transfer.stagedPaths()[i], hostPath) != kNoError) {
      problem = "cannot be read";
    } else if (!suite::tablePlaceOfFile(hostPath).empty()) {
      // A copy of a file that names a table holds none of its records.
      problem = "names a table, holds no records";
    } else if (suite::checkRecordFile(hostPath, layoutOfDataFile(i), problem)) {
      continue;
    }
    path = joinPath(source, kDataFiles[i]);
    return false;
  }
  return true;
}

// The data file each staged copy gives its permissions to: the one it
// replaces, or the backup's where there is none.
std::vector<std::string> restoredModes(FileTransfer& transfer, std::string_view source) {
  std::vector<std::string> modeFrom;
  for (std::string_view name : kDataFiles) {
    bool found = false;
    const std::string_view one[] = {name};
    transfer.anyExists(kHere, one, found);
    modeFrom.push_back(found ? std::string(name) : joinPath(source, name));
  }
  return modeFrom;
}

// The text of each local data file that names a table, by its place in
// kDataFiles; empty for the others.
std::vector<std::string> tableFiles(platform::FileService& files) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kDataFiles.size(); ++i)
    texts.push_back(i == 0 ? std::string() : tableFileText(files, kDataFiles[i]));
  return texts;
}

// Puts the records of the staged record files into the tables that
// `texts` name, all tables or none; the files that name them stay, and
// their staged copies are removed. False, reported, on failure.
bool refillTables(MessageLine& line, platform::FileService& files,
                  const platform::DriveTable& drives, FileTransfer& transfer,
                  const std::vector<std::string>& texts, std::chrono::milliseconds lockWait) {
  std::vector<suite::TableRefill> refills;
  for (std::size_t i = 1; i < kDataFiles.size(); ++i) {
    if (texts[i].empty()) continue;
    std::string hostPath;
    drives.resolve(transfer.stagedPaths()[i], hostPath);
    refills.push_back({texts[i], layoutOfDataFile(i), hostPath});
  }
  if (refills.empty()) return true;
  line.showNow("Restoring the records into the server ...");
  std::string error;
  bool busy = false;
  if (!suite::refillTables(refills, lockWait, busy, error)) {
    transfer.removeStaged();
    if (busy) return refuseWhileBusy(line, "Restore");
    line.error(cutToRoom(error, kMessageRoom - 19) + " - nothing restored");
    return false;
  }
  for (std::size_t i = 1; i < kDataFiles.size(); ++i)
    if (!texts[i].empty()) files.remove(transfer.stagedPaths()[i]);
  return true;
}

// Puts the staged copies of the data files that do not name a table
// (`texts` empty) in place as one set.
void commitRestore(MessageLine& line, platform::FileService& files, FileTransfer& transfer,
                   std::string_view source, const std::vector<std::string>& texts) {
  std::vector<suite::StagedFile> set;
  for (std::size_t i = 0; i < kDataFiles.size(); ++i) {
    if (texts[i].empty()) set.push_back({transfer.stagedPaths()[i], std::string(kDataFiles[i])});
  }
  const bool refilled = set.size() < kDataFiles.size();
  if (auto e = suite::writeRestoreSet(files, set)) {
    transfer.removeStaged();
    return line.error(
        std::string(suite::kRestoreSetFile) + ": " + describeOutcome(e) +
        (refilled ? " - the records were restored, CONFIG.DAT not" : " - nothing restored"));
  }
  std::string failedName;
  if (auto e = suite::completeRestoreSet(files, set, failedName)) {
    return line.error(failedName + ": " + describeOutcome(e) +
                      " - the restore is finished when the suite next starts");
  }
  line.result(std::to_string(kDataFiles.size()) + " data files restored from " +
              fitPath(source, 40) + " and verified");
}

}  // namespace

void backUpDataFiles(MessageLine& line, platform::FileService& files, std::string& place,
                     std::chrono::milliseconds lockWait) {
  const auto target = askForPlace(line, "Back up data files to: ", place);
  if (!target) return;
  FileTransfer transfer(files, [&] { return line.askForDisk(); });
  std::vector<std::string> contents;
  {
    platform::DirectoryLock lock;
    if (!lockForBackup(line, lock, lockWait)) return;
    if (auto e = transfer.readAll(kHere, kDataFiles, contents)) {
      return reportFailure(line, transfer, e, "Backup", "nothing backed up");
    }
    if (!readTables(line, contents, lockWait)) return;
  }
  bool found = false;
  if (auto e = transfer.anyExists(*target, kDataFiles, found)) {
    return reportFailure(line, transfer, e, "Backup", "nothing backed up");
  }
  if (found && !line.confirm("Replace the data files already in " + fitPath(*target, 34) + "?")) {
    return line.result("Backup cancelled - nothing changed");
  }
  line.show("Backing up data files ...");
  if (auto e = transfer.checkRoom(*target, contents)) {
    return reportFailure(line, transfer, e, "Backup", "nothing changed");
  }
  if (auto e = transfer.stage(*target, kDataFiles, contents, dataPaths(kHere))) {
    return reportFailure(line, transfer, e, "Backup", "nothing changed");
  }
  std::size_t replaced = 0;
  if (auto e = transfer.commit(*target, kDataFiles, replaced)) {
    return reportFailure(
        line, transfer, e, "Backup",
        std::to_string(replaced) + " of " + std::to_string(kDataFiles.size()) + " files replaced");
  }
  line.result(std::to_string(kDataFiles.size()) + " data files backed up to " +
              fitPath(*target, 40) + " and verified");
}

void restoreDataFiles(MessageLine& line, platform::FileService& files,
                      const platform::DriveTable& drives, std::string& place,
                      std::chrono::milliseconds lockWait) {
  const auto source = askForPlace(line, "Restore data files from: ", place);
  if (!source) return;
  FileTransfer transfer(files, [&] { return line.askForDisk(); });
  std::vector<std::string> contents;
  if (auto e = transfer.readAll(*source, kDataFiles, contents)) {
    return reportFailure(line, transfer, e, "Restore", "nothing restored");
  }
  if (!configurationReads(line, *source, contents[0])) return;
  if (!line.confirm("Replace CONFIG.DAT, PORT.DAT, HISTORY.DAT here with the backup?")) {
    return line.result("Restore cancelled - nothing changed");
  }
  platform::DirectoryLock lock;
  if (!lockSuiteDirectory(line, lock, "Restore", lockWait)) return;
  line.show("Restoring data files ...");
  if (auto e = transfer.checkRoom(kHere, contents)) {
    return reportFailure(line, transfer, e, "Restore", "nothing changed");
  }
  if (auto e = transfer.stage(kHere, kDataFiles, contents, restoredModes(transfer, *source))) {
    return reportFailure(line, transfer, e, "Restore", "nothing changed");
  }
  std::string badPath, problem;
  if (!recordFilesRead(drives, transfer, *source, badPath, problem)) {
    transfer.removeStaged();
    return reportBadFile(line, badPath, problem);
  }
  const std::vector<std::string> texts = tableFiles(files);
  if (!refillTables(line, files, drives, transfer, texts, lockWait)) return;
  commitRestore(line, files, transfer, *source, texts);
}

}  // namespace pf::filescreen
