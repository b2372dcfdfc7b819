/*
 * Handles errors raised while CONFIG.DAT is read. By error number it leaves through exitPath,
 * prompts for the disk and returns so the step can be retried, or ends the program with
 * diagnostics.
 */
#include "prnexport/startup_trap.h"

#include "prnexport/error_trap.h"
#include "prnexport/exit_path.h"
#include "prnexport/fatal_end.h"
#include "prnexport/program_state.h"

namespace pf::prnexport {

void StartupTrap::handle(int errorNumber) {
  switch (errorNumber) {
    case platform::kFileNotFound:
    case platform::kInputPastEnd: {
      if (state_.configFile) state_.machine.files.close(*state_.configFile);
      state_.configFile.reset();
      state_.console.moveCursor(console::kMessageRow, 1);
      state_.console.writeText(std::string(79, ' '), false);
      // exitPath does not return here, so this case never falls into the disk prompt below.
      exitPath(state_);
    }
    case platform::kDiskNotReady:
      promptAndWait(state_, "Place data disk in drive, press any key to continue");
      return;
    default:
      endWithDiagnostics(state_, errorNumber);
  }
}

}  // namespace pf::prnexport
