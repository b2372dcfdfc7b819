/*
 * Ends the program by closing both record files, then every open file, and only then handing
 * control to PFMENU.
 */
#include "prnexport/exit_path.h"

#include "prnexport/program_state.h"
#include "recordmanager/record_manager.h"

namespace pf::prnexport {

void closeOpenFiles(ProgramState& state) {
  for (auto* file : {&state.configFile, &state.exportFile}) {
    if (*file) state.machine.files.close(**file);
    // The handle is cleared even when the file was not open, so a second call never closes the
    // same file twice.
    file->reset();
  }
}

void exitPath(ProgramState& state) {
  state.args.operation = recordmanager::kClose;
  historyCall(state);
  state.args.operation = recordmanager::kClose;
  positionsCall(state);
  closeOpenFiles(state);
  state.console.setTextColor(15, 0);
  state.console.startProgram("PFMENU");
}

}  // namespace pf::prnexport
