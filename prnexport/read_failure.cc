/*
 * Formats a failed record read as one alert line on the message row.
 */
#include "prnexport/read_failure.h"

#include <string>

#include "prnexport/number_text.h"
#include "prnexport/program_state.h"

namespace pf::prnexport {

void reportReadFailure(ProgramState& state, const char* operation, std::string_view file,
                       recordmanager::Status status) {
  // The final true argument gives the beep, the wait for a key and the cleared line.
  state.console.showMessage(12, 0, 5,
                            std::string("ERROR on ") + operation + " for " + std::string(file) +
                                ", RC = " + numberText(status),
                            true);
}

}  // namespace pf::prnexport
