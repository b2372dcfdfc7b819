#include "prnexport/export_history.h"

#include "platform/drive_table.h"
#include "prnexport/export_path.h"
#include "prnexport/prn_line.h"
#include "prnexport/program_state.h"
#include "prnexport/read_failure.h"

namespace pf::prnexport {

namespace {

constexpr const char* kLowestDate = "00-00-0000";
// The extension of a file being written, which no .PRN file has, so that
// an unfinished file never looks like one.
constexpr const char* kTemporaryExtension = "PR~";

// The export's working buffers, kept for a whole call so that the lines
// of a symbol are built without allocating.
struct ExportRun {
  bool allSymbols = false;
  std::string renamedDirectory;  // the directory of the last file renamed, if any
  std::string rememberedSymbol;
  std::string firstKey;  // the symbol's key before its first date
  PrnLine line;
  PriceConversions prices;
};

std::string_view entry(const ProgramState& state) {
  return state.symbolList[state.selectedIndex - 1];
}

recordmanager::Status findFirstRecord(ProgramState& state, ExportRun& run) {
  run.firstKey.assign(entry(state));
  run.firstKey += kLowestDate;
  return state.history.getGreaterOrEqual(2, run.firstKey);
}

// A single symbol's report at (25, 1) in 15 on 0, with a beep.
void reportSymbol(ProgramState& state, std::string_view before, std::string_view after) {
  state.console.setTextColor(15, 0);
  state.console.moveCursor(console::kMessageRow, 1);
  state.console.writeText(before, false);
  state.console.writeText(entry(state), false);
  state.console.writeText(after, false);
  state.console.alertBeep(console::kMessageFrequency);
}

void announce(ProgramState& state) {
  state.console.setTextColor(12, 0);
  state.console.moveCursor(console::kMessageRow, 5);
  state.console.writeText("Creating .PRN file(s) for Varnock", false);
  state.console.setTextColor(14);
  state.console.moveCursor(console::kMessageRow, 45);
  state.console.writeText(entry(state), false);
  state.console.writeText(".PRN", false);
  state.console.alertBeep(console::kMessageFrequency);
}

// Creates the symbol's file as a new file beside the .PRN file, under a
// name no one can guess and with the mode of the file it will replace, so
// that an earlier file of the symbol stays whole until the new one is
// complete and nothing planted in the directory is written through.
// Failures name the .PRN file, the one the user knows.
void createFile(ProgramState& state) {
  ExportFile& file = state.exportFile.emplace();
  exportPath(state.configuration, entry(state), file.path);
  platform::FileHandle handle = 0;
  state.perform(file.path, [&] {
    return state.machine.files.createTemporary(file.path, kTemporaryExtension, file.path, handle,
                                               file.temporary);
  });
  file.handle = handle;
}

void writeLine(ProgramState& state, ExportRun& run) {
  const HistoryRecord& record = state.history.record();
  showPrnLineFindings(state.console, record, buildPrnLine(run.prices, record, run.line));
  const ExportFile& file = *state.exportFile;
  state.perform(file.path,
                [&] { return state.machine.files.write(*file.handle, run.line.text()); });
}

// Starts making durable the files written whole whose syncs have not
// started; the host syncs them while the program goes on.
void startSyncs(ProgramState& state) {
  auto& files = state.machine.files;
  for (auto file = state.writtenFiles.begin() + static_cast<std::ptrdiff_t>(state.filesBeingSynced);
       file != state.writtenFiles.end(); ++file) {
    state.perform(file->path, [&] { return files.startFinishWriteBack(*file->handle); });
  }
  state.filesBeingSynced = state.writtenFiles.size();
}

// Waits until the first `count` written files are durable, closes them
// and gives them their real names, in the order written, each replacing
// an earlier file of its name in one step. The directory is written out
// once, after the export's last rename (see syncExportDirectory).
void finishSyncedFiles(ProgramState& state, ExportRun& run, std::size_t count) {
  auto& files = state.machine.files;
  for (; count > 0; --count) {
    ExportFile& file = state.writtenFiles.front();
    state.perform(file.path, [&] { return files.finishWriteBack(*file.handle); });
    state.perform(file.path, [&] { return files.close(*file.handle); });
    file.handle.reset();
    state.perform(file.path, [&] { return files.renameUnsynced(file.temporary, file.path); });
    run.renamedDirectory.assign(file.path, 0, file.path.find_last_of(platform::kDosSeparators) + 1);
    state.writtenFiles.erase(state.writtenFiles.begin());
    --state.filesBeingSynced;
  }
}

// Makes every file written whole durable and renames it.
void finishWrittenFiles(ProgramState& state, ExportRun& run) {
  startSyncs(state);
  finishSyncedFiles(state, run, state.writtenFiles.size());
}

// The file being written is whole: the disk starts writing it while the
// next files are written. Once half of kFilesInFlight are whole, the
// files whose syncs started the last time are done with and the syncs of
// these start, to run while the next half is written: making each file
// durable as soon as it is whole would leave the program idle for every
// file's write and sync.
void completeFile(ProgramState& state, ExportRun& run) {
  const ExportFile& file = *state.exportFile;
  state.perform(file.path, [&] { return state.machine.files.startWriteBack(*file.handle); });
  state.writtenFiles.push_back(std::move(*state.exportFile));
  state.exportFile.reset();
  if (state.writtenFiles.size() - state.filesBeingSynced >= kFilesInFlight / 2) {
    finishSyncedFiles(state, run, state.filesBeingSynced);
    startSyncs(state);
  }
}

// Makes the renames of the export durable: one write of the directory
// for all its files instead of one a file.
void syncExportDirectory(ProgramState& state, ExportRun& run) {
  if (run.renamedDirectory.empty()) return;
  auto& files = state.machine.files;
  state.perform(run.renamedDirectory, [&] { return files.syncDirectory(run.renamedDirectory); });
}

bool sameSymbol(const ProgramState& state, const ExportRun& run) {
  return state.history.record().symbol() == run.rememberedSymbol;
}

// Writes the symbol's lines after the first; false when Get Next failed
// and the export must end.
bool writeRemainingLines(ProgramState& state, ExportRun& run) {
  run.rememberedSymbol.assign(state.history.record().symbol());
  for (;;) {
    const auto status = state.history.getNext();
    if (status == recordmanager::kEndOfFile) break;
    if (status != recordmanager::kOk) {
      finishWrittenFiles(state, run);
      reportReadFailure(state, "GET NEXT", kHistoryFile, status);
      completeFile(state, run);
      return false;
    }
    if (!sameSymbol(state, run)) break;
    writeLine(state, run);
  }
  completeFile(state, run);
  return true;
}

// Exports entry selectedIndex; false when the whole export must end.
bool exportSymbol(ProgramState& state, ExportRun& run) {
  if (!symbolNamesFile(entry(state))) {
    // Reported in all-symbols mode too, where the export goes on: a
    // symbol left out without a word would look exported.
    reportSymbol(state, "Symbol ", kBadSymbolText);
    return run.allSymbols;
  }
  const auto status = findFirstRecord(state, run);
  if (status != recordmanager::kOk && !nothingFound(status)) {
    finishWrittenFiles(state, run);
    reportReadFailure(state, "GET GREATER", kHistoryFile, status);
    return false;
  }
  if (status != recordmanager::kOk || state.history.record().symbol() != entry(state)) {
    if (!run.allSymbols) reportSymbol(state, "No history for Stock/Bond ", "");
    return run.allSymbols;
  }
  announce(state);
  createFile(state);
  writeLine(state, run);
  return writeRemainingLines(state, run) && run.allSymbols;
}

}  // namespace

void exportHistory(ProgramState& state) {
  ExportRun run;
  if (entry(state) == kAllSymbols) {
    state.selectedIndex = 2;
    run.allSymbols = true;
  }
  while (state.selectedIndex <= state.symbolCount()) {
    if (!exportSymbol(state, run)) break;
    ++state.selectedIndex;
  }
  finishWrittenFiles(state, run);
  syncExportDirectory(state, run);
}

}  // namespace pf::prnexport
