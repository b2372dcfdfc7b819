#ifndef PF_PRNEXPORT_RECORD_CALLS_H_
#define PF_PRNEXPORT_RECORD_CALLS_H_

#include <cstdint>
#include <string>

#include "recordmanager/status.h"

namespace pf::prnexport {

class RecordService;
struct ProgramState;

// The one set of arguments all record calls on both files share; the
// caller fills it before historyCall or positionsCall.
struct RecordManagerArgs {
  std::uint16_t operation = 0;
  std::uint16_t status = 0;
  std::string keyBuffer;
  std::int16_t keyNumber = 0;
};

// One call of the record manager `service` (null when none is resident:
// status 20 and no call).
recordmanager::Status recordCall(RecordService* service, std::uint16_t operation,
                                 std::string& positionBlock, char* dataBuffer,
                                 std::uint16_t& dataLength, std::string& keyBuffer,
                                 std::int16_t keyNumber);

// A call on HISTORY.DAT with the history record buffer (63 bytes) and the
// history position block, using and setting state.args (status included).
void historyCall(ProgramState& state);
// The same on PORT.DAT with the position record buffer (60 bytes).
void positionsCall(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_RECORD_CALLS_H_
