#include "prnexport/main_loop.h"

#include "prnexport/export_history.h"
#include "prnexport/program_state.h"
#include "prnexport/selection_screen.h"

namespace pf::prnexport {

void runMainLoop(ProgramState& state) {
  for (;;) {
    state.screenFile = kSelectionScreen;
    selectSymbol(state);
    exportHistory(state);
    // What the export last wrote on row 25 must be seen: the next
    // selection screen keeps it until the user's first key.
    state.holdMessageLine = true;
  }
}

}  // namespace pf::prnexport
