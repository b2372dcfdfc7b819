// prnexport: exports the portfolio's price history to .PRN files for a
// charting program. Started by the suite's menu without arguments.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"
#include "prnexport/exit_path.h"
#include "prnexport/program_state.h"
#include "prnexport/record_service.h"
#include "prnexport/startup.h"

namespace {

// The program's state for the exit hook: every end of the program (Ctrl-C
// included) goes through exit(), where the objects of main() are still
// alive but their destructors do not run.
pf::prnexport::ProgramState* runningState = nullptr;

void discardUnfinishedExportAtExit() {
  if (runningState) pf::prnexport::discardUnfinishedExport(*runningState);
}

}  // namespace

int main() {
  std::string problems;
  const pf::platform::DriveTable drives = pf::platform::DriveTable::fromSetting(problems);
  if (!problems.empty()) std::fprintf(stderr, "prnexport: drive setting: %s\n", problems.c_str());
  auto backend = pf::platform::TerminalBackend::start("prnexport");
  pf::platform::DisplayAdapter display(!backend->colourCapable());
  pf::platform::HostFileService files(drives);
  pf::platform::Machine machine{display, *backend, files, drives};
  pf::console::Console console(machine);
  pf::prnexport::ResidentRecordManager recordManager;
  pf::prnexport::ProgramState state(machine, console, &recordManager);
  runningState = &state;
  std::atexit(discardUnfinishedExportAtExit);
  pf::prnexport::runPrnexport(state);
  runningState = nullptr;
}
