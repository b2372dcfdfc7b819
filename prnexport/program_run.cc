/*
 * Runs prnexport from start to finish. It picks the display segment, reads CONFIG.DAT under
 * StartupTrap, and then puts RunTimeErrorTrap in force for everything after that. Next it opens
 * the two record files, where a failure either sends the program to pfmain or ends it. Then it
 * repeats selection and export until one of those paths ends the program.
 */
#include "prnexport/program_run.h"

#include <string>
#include <utility>
#include <vector>

#include "console/display_detection.h"
#include "prnexport/export_history.h"
#include "prnexport/number_text.h"
#include "prnexport/program_end.h"
#include "prnexport/program_state.h"
#include "prnexport/program_traps.h"
#include "prnexport/selection_screen.h"
#include "suite/database_records.h"

namespace pf::prnexport {

namespace {

void detectAdapter(ProgramState& state) {
  // The equipment byte alone decides the segment, and it is set before anything is written to the
  // screen.
  const auto choice = console::detectDisplay(state.machine.display.equipmentByte());
  state.console.setDisplaySegment(choice.displaySegment);
}

[[noreturn]] void filesNotFound(ProgramState& state) {
  // The message goes on row 12 on 0 at column 5 with the alert tone, which the tests show as a 500
  // tone.
  state.console.showMessage(12, 0, 5, "Files not found, check your configuration ", false);
  closeOpenFiles(state);
  state.console.startProgram("pfmain");
}

[[noreturn]] void fatalOpenError(ProgramState& state, const char* firstText, int status,
                                 const std::string& fileName) {
  // The line is built piece by piece from column 10 of the message row. For example: "Fatal open
  // error for HISTORY.DAT - Errf =  20 program abort.  ".
  state.console.setTextColor(12, 0);
  state.console.moveCursor(console::kMessageRow, 10);
  state.console.writeText(firstText, false);
  state.console.writeText("Errf = ", false);
  state.console.writeText(numberText(status), false);
  state.console.writeText("program abort.  ", false);
  state.console.alertBeep(console::kMessageFrequency);
  closeOpenFiles(state);
  // A file that names a table on a server says which one, after the
  // screen is gone.
  std::vector<std::string> where;
  // tablePlaceOfFile is empty for a plain record file, so only a file that points at a server
  // table adds a line to the closing words.
  if (std::string place = suite::tablePlaceOfFile(fileName); !place.empty())
    where.push_back(fileName + ": its records are in " + place);
  state.console.endProgram(kFatalExitStatus, std::move(where));
}

void judgeOpen(ProgramState& state, recordmanager::Status status, const char* fatalText,
               const std::string& fileName) {
  // filesNotFound never returns, so the three not-found statuses never fall through into the fatal
  // case.
  switch (status) {
    case recordmanager::kOk:
      return;
    case recordmanager::kInvalidFileName:
    case recordmanager::kFileNotFound:
    case recordmanager::kDirectoryError:
      filesNotFound(state);
    default:
      fatalOpenError(state, fatalText, status, fileName);
  }
}

}  // namespace

void openRecordFiles(ProgramState& state) {
  judgeOpen(state, state.history.open(kHistoryFile), "Fatal open error for HISTORY.DAT - ",
            std::string(kHistoryFile));
  // closeOpenFiles does not close the record handles. Without this close, a failed PORT.DAT open
  // would leave HISTORY.DAT open on both failure paths.
  const auto status = state.positions.open(kPositionsFile);
  // HISTORY.DAT is open by now; leave nothing open behind.
  if (status != recordmanager::kOk) state.history.close();
  judgeOpen(state, status, "  Fatal open error for PORT.DAT - ", std::string(kPositionsFile));
}

void runPrnexport(ProgramState& state) {
  // Both traps are built here, and they must stay alive while the console holds them. The startup
  // trap covers only readConfiguration, and the run-time trap covers everything after it.
  StartupTrap startupTrap(state);
  RunTimeErrorTrap errorTrap(state);
  detectAdapter(state);
  state.console.setTrap(startupTrap);
  readConfiguration(state);
  state.console.setTrap(errorTrap);
  openRecordFiles(state);
  runMainLoop(state);
}

void runMainLoop(ProgramState& state) {
  for (;;) {
    // Each pass goes back to the selection screen file before it is shown again.
    state.screenFile = kSelectionScreen;
    selectSymbol(state);
    exportHistory(state);
    // What the export last wrote on row 25 must be seen: the next
    // selection screen keeps it until the user's first key.
    state.holdMessageLine = true;
  }
}

}  // namespace pf::prnexport
