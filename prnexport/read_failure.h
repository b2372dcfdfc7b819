#ifndef PF_PRNEXPORT_READ_FAILURE_H_
#define PF_PRNEXPORT_READ_FAILURE_H_

#include <string_view>

#include "recordmanager/status.h"

namespace pf::prnexport {

struct ProgramState;

// Whether a Get Greater or Equal with `status` found no record at or after
// its key: nothing to read, not a failure.
inline bool nothingFound(recordmanager::Status status) {
  return status == recordmanager::kKeyNotFound || status == recordmanager::kEndOfFile;
}

// Reports a failed read of a record file on the message line: "ERROR on "
// `operation` " for " `file` ", RC = " and the status, in 12 on 0 at
// column 5, with a beep, a wait for a key and the line cleared
// ("ERROR on GET NEXT for HISTORY.DAT, RC =  22 ").
void reportReadFailure(ProgramState& state, const char* operation, std::string_view file,
                       recordmanager::Status status);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_READ_FAILURE_H_
