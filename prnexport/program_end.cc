#include "prnexport/exit_path.h"

#include "prnexport/program_state.h"
#include "recordmanager/record_manager.h"

namespace pf::prnexport {

void closeOpenFiles(ProgramState& state) {
  if (state.configFile) state.machine.files.close(*state.configFile);
  state.configFile.reset();
  discardUnfinishedExport(state);
}

void discardUnfinishedExport(ProgramState& state) {
  if (state.exportFile) state.machine.files.close(*state.exportFile);
  state.exportFile.reset();
  if (!state.exportTemporary.empty()) state.machine.files.remove(state.exportTemporary);
  state.exportTemporary.clear();
}

void exitPath(ProgramState& state) {
  state.history.close();
  state.positions.close();
  closeOpenFiles(state);
  state.console.setTextColor(15, 0);
  state.console.startProgram("PFMENU");
}

}  // namespace pf::prnexport
