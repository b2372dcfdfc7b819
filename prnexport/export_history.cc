#include "prnexport/export_history.h"

#include "prnexport/export_path.h"
#include "prnexport/number_text.h"
#include "prnexport/prn_line.h"
#include "prnexport/program_state.h"

namespace pf::prnexport {

namespace {

constexpr const char* kLowestDate = "00-00-0000";

// The export's working buffers, kept for a whole call so that the lines
// of a symbol are built without allocating.
struct ExportRun {
  bool allSymbols = false;
  std::string path;
  std::string rememberedSymbol;
  PrnLine line;
  PriceConversions prices;
};

std::string_view entry(const ProgramState& state) {
  return state.symbolList[state.selectedIndex - 1];
}

void findFirstRecord(ProgramState& state) {
  state.args.operation = recordmanager::kGetGreaterOrEqual;
  state.args.keyBuffer.assign(entry(state));
  state.args.keyBuffer += kLowestDate;
  state.args.keyNumber = 2;
  historyCall(state);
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

void createFile(ProgramState& state, ExportRun& run) {
  exportPath(state.configuration, entry(state), run.path);
  platform::FileHandle handle = 0;
  state.perform(run.path, [&] { return state.machine.files.create(run.path, handle); });
  state.exportFile = handle;
}

void writeLine(ProgramState& state, ExportRun& run) {
  buildPrnLine(state.console, run.prices, state.history, run.line);
  const platform::FileHandle handle = *state.exportFile;
  state.perform(run.path, [&] { return state.machine.files.write(handle, run.line.text()); });
}

void closeFile(ProgramState& state, ExportRun& run) {
  const platform::FileHandle handle = *state.exportFile;
  state.perform(run.path, [&] { return state.machine.files.close(handle); });
  state.exportFile.reset();
}

void reportGetNextFailure(ProgramState& state) {
  state.console.showMessage(
      12, 0, 5, "ERROR on GET NEXT for HISTORY.DAT, RC = " + numberText(state.args.status), true);
}

bool sameSymbol(const ProgramState& state, const ExportRun& run) {
  return state.history.symbol() == run.rememberedSymbol;
}

// Writes the symbol's lines after the first; false when Get Next failed
// and the export must end.
bool writeRemainingLines(ProgramState& state, ExportRun& run) {
  run.rememberedSymbol.assign(state.history.symbol());
  while (state.args.status == recordmanager::kOk && sameSymbol(state, run)) {
    state.args.operation = recordmanager::kGetNext;
    historyCall(state);
    const auto status = state.args.status;
    if (status != recordmanager::kOk && status != recordmanager::kEndOfFile) {
      reportGetNextFailure(state);
      closeFile(state, run);
      return false;
    }
    if (status == recordmanager::kOk && sameSymbol(state, run)) writeLine(state, run);
  }
  closeFile(state, run);
  return true;
}

// Exports entry selectedIndex; false when the whole export must end.
bool exportSymbol(ProgramState& state, ExportRun& run) {
  if (!symbolNamesFile(entry(state))) {
    if (!run.allSymbols) reportSymbol(state, "Symbol ", kBadSymbolText);
    return run.allSymbols;
  }
  findFirstRecord(state);
  if (state.history.symbol() != entry(state)) {
    if (!run.allSymbols) reportSymbol(state, "No history for Stock/Bond ", "");
    return run.allSymbols;
  }
  announce(state);
  createFile(state, run);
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
  while (state.selectedIndex <= state.symbolCount) {
    if (!exportSymbol(state, run)) return;
    ++state.selectedIndex;
  }
}

}  // namespace pf::prnexport
