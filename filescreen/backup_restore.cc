#include "filescreen/backup_restore.h"

#include <optional>
#include <vector>

#include "filescreen/file_transfer.h"
#include "filescreen/suite_file_names.h"

namespace pf::filescreen {
namespace {

using platform::ErrorNumber;
using platform::kNoError;

// The current directory, as the data files are named.
constexpr std::string_view kHere = "";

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

std::optional<std::string> askForPlace(MessageLine& line, std::string_view prompt,
                                       std::string& place) {
  auto typed = line.edit(prompt, place, kMaximumPlace);
  if (!typed) return std::nullopt;
  if (typed->empty()) {
    line.error("Type a drive and directory, such as A:\\");
    return std::nullopt;
  }
  place = *typed;
  return typed;
}

// Stages and commits `contents` as the data files in `directory`.
void replaceDataFiles(MessageLine& line, FileTransfer& transfer, std::string_view directory,
                      const std::vector<std::string>& contents, std::string_view what,
                      std::string_view done) {
  if (auto e = transfer.checkRoom(directory, contents)) {
    return reportFailure(line, transfer, e, what, "nothing changed");
  }
  if (auto e = transfer.stage(directory, kDataFiles, contents)) {
    return reportFailure(line, transfer, e, what, "nothing changed");
  }
  std::size_t replaced = 0;
  if (auto e = transfer.commit(directory, kDataFiles, replaced)) {
    return reportFailure(
        line, transfer, e, what,
        std::to_string(replaced) + " of " + std::to_string(kDataFiles.size()) + " files replaced");
  }
  line.result(std::to_string(kDataFiles.size()) + " data files " + std::string(done));
}

}  // namespace

void backUpDataFiles(MessageLine& line, platform::FileService& files, std::string& place) {
  const auto target = askForPlace(line, "Back up data files to: ", place);
  if (!target) return;
  FileTransfer transfer(files, [&] { return line.askForDisk(); });
  std::vector<std::string> contents;
  if (auto e = transfer.readAll(kHere, kDataFiles, contents)) {
    return reportFailure(line, transfer, e, "Backup", "nothing backed up");
  }
  bool found = false;
  if (auto e = transfer.anyExists(*target, kDataFiles, found)) {
    return reportFailure(line, transfer, e, "Backup", "nothing backed up");
  }
  if (found && !line.confirm("Replace the data files already in " + fitPath(*target, 34) + "?")) {
    return line.result("Backup cancelled - nothing changed");
  }
  line.show("Backing up data files ...");
  replaceDataFiles(line, transfer, *target, contents, "Backup",
                   "backed up to " + fitPath(*target, 40) + " and verified");
}

void restoreDataFiles(MessageLine& line, platform::FileService& files, std::string& place) {
  const auto source = askForPlace(line, "Restore data files from: ", place);
  if (!source) return;
  FileTransfer transfer(files, [&] { return line.askForDisk(); });
  std::vector<std::string> contents;
  if (auto e = transfer.readAll(*source, kDataFiles, contents)) {
    return reportFailure(line, transfer, e, "Restore", "nothing restored");
  }
  if (!line.confirm("Replace CONFIG.DAT, PORT.DAT, HISTORY.DAT here with the backup?")) {
    return line.result("Restore cancelled - nothing changed");
  }
  line.show("Restoring data files ...");
  replaceDataFiles(line, transfer, kHere, contents, "Restore",
                   "restored from " + fitPath(*source, 40) + " and verified");
}

}  // namespace pf::filescreen
