/*
 * Defines the two error traps and the prompt they share. While CONFIG.DAT is read, StartupTrap
 * either sends a missing or short file back to the menu, prompts on a drive that is not ready, or
 * ends with diagnostics. After that, RunTimeErrorTrap prompts on printer faults and on a drive
 * that is not ready, and ends on anything else. When handle returns, the failed operation is tried
 * again.
 */
#include "prnexport/program_traps.h"

#include "prnexport/program_end.h"
#include "prnexport/program_state.h"

namespace pf::prnexport {

namespace {
// This tone is distinct from the 500 message tone, so the tests can tell a prompt from an alert.
constexpr int kPromptFrequency = 400;
}  // namespace

void promptAndWait(ProgramState& state, const char* prompt) {
  state.console.moveCursor(console::kMessageRow, 5);
  state.console.writeText(prompt, false);
  state.console.alertBeep(kPromptFrequency);
  state.console.waitAnyKey();
}

// Returning here means the operation is retried. endWithDiagnostics never returns.
void RunTimeErrorTrap::handle(int errorNumber) {
  switch (errorNumber) {
    case platform::kDeviceFault:
      promptAndWait(state_, "Turn on printer, press any key when ready");
      return;
    case platform::kOutOfPaper:
      promptAndWait(state_, "Printer out of paper, press any key when ready");
      return;
    case platform::kDiskNotReady:
      promptAndWait(state_, "Place data disk in drive, press any key when ready");
      return;
    default:
      endWithDiagnostics(state_, errorNumber);
  }
}

void StartupTrap::handle(int errorNumber) {
  switch (errorNumber) {
    case platform::kFileNotFound:
    case platform::kInputPastEnd: {
      // Only CONFIG.DAT can be open during start-up. exitPath never returns, so control cannot
      // fall into the not-ready case.
      if (state_.configFile) state_.machine.files.close(*state_.configFile);
      state_.configFile.reset();
      state_.console.clearMessageLine();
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
