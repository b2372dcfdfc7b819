// prnexport: exports the portfolio's price history to .PRN files for a
// charting program. Started by the suite's menu without arguments.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/command_line.h"
#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"
#include "prnexport/program_end.h"
#include "prnexport/program_run.h"
#include "prnexport/program_state.h"
#include "recordmanager/record_service.h"
#include "suite/restore_set.h"

namespace {

constexpr char kHelp[] =
    "usage: prnexport [--help | --version]\n"
    "\n"
    "Lists the portfolio's stock and bond symbols (PORT.DAT) and writes the\n"
    "price history (HISTORY.DAT) of each chosen symbol as a .PRN file in the\n"
    "export directory that CONFIG.DAT names. Run it in the suite's directory;\n"
    "arrows and PgUp/PgDn move, Enter exports the highlighted symbol or\n"
    "**ALL**, Esc returns to the menu (PFMENU).\n";

// The program's state for the exit hook: every end of the program (Ctrl-C
// included) goes through exit(), where the objects of main() are still
// alive but their destructors do not run.
pf::prnexport::ProgramState* runningState = nullptr;

void discardUnfinishedExportAtExit() {
  if (runningState) pf::prnexport::discardUnfinishedExport(*runningState);
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = pf::cli::answerOptions(argc, argv, "prnexport", kHelp)) return *status;
  std::string problems;
  const pf::platform::DriveTable drives = pf::platform::DriveTable::fromSetting(problems);
  if (!problems.empty()) std::fprintf(stderr, "prnexport: drive setting: %s\n", problems.c_str());
  pf::suite::finishInterruptedRestoreAtStart("prnexport");
  auto backend = pf::platform::TerminalBackend::start("prnexport");
  pf::platform::DisplayAdapter display(!backend->colourCapable());
  pf::platform::HostFileService files(drives);
  pf::platform::Machine machine{display, *backend, files, drives};
  pf::console::Console console(machine);
  pf::recordmanager::ResidentRecordManager recordManager;
  pf::prnexport::ProgramState state(machine, console, &recordManager);
  runningState = &state;
  std::atexit(discardUnfinishedExportAtExit);
  pf::prnexport::runPrnexport(state);
  runningState = nullptr;
}
