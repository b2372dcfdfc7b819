/*
 * Passes the program state's console, configuration and file handle to the shared pricing reader.
 */
#include "prnexport/configuration.h"

#include "prnexport/program_state.h"

namespace pf::prnexport {

void readConfiguration(ProgramState& state) {
  pricing::readConfiguration(state.console, state.configuration, state.configFile);
}

}  // namespace pf::prnexport
