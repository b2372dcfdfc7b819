#include "prnexport/read_failure.h"

#include <string>

#include "prnexport/number_text.h"
#include "prnexport/program_state.h"

namespace pf::prnexport {

void reportReadFailure(ProgramState& state, const char* operation, const char* file,
                       recordmanager::Status status) {
  state.console.showMessage(
      12, 0, 5,
      std::string("ERROR on ") + operation + " for " + file + ", RC = " + numberText(status), true);
}

}  // namespace pf::prnexport
