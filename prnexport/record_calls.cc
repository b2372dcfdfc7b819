/*
 * Routes record-manager calls for the history and positions files through one shared argument set.
 * historyCall and positionsCall give callOn their file's record buffer and position block. callOn
 * passes these, with state.args, to recordCall and stores the returned status back in state.args.
 */
#include "prnexport/record_calls.h"

#include "prnexport/program_state.h"

namespace pf::prnexport {

recordmanager::Status recordCall(RecordService* service, std::uint16_t operation,
                                 std::string& positionBlock, char* dataBuffer,
                                 std::uint16_t& dataLength, std::string& keyBuffer,
                                 std::int16_t keyNumber) {
  if (service == nullptr) return recordmanager::kRecordManagerInactive;
  return service->call(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber);
}

namespace {

template <typename Record>
void callOn(ProgramState& state, Record& record, std::string& positionBlock) {
  auto& args = state.args;
  // A fresh copy of the buffer size is made on each call, so a length the manager writes back
  // through the reference is dropped and Record::kLength is never changed.
  std::uint16_t length = Record::kLength;
  args.status = recordCall(state.recordManager, args.operation, positionBlock, record.bytes.data(),
                           length, args.keyBuffer, args.keyNumber);
}

}  // namespace

void historyCall(ProgramState& state) { callOn(state, state.history, state.historyBlock); }

void positionsCall(ProgramState& state) { callOn(state, state.position, state.positionsBlock); }

}  // namespace pf::prnexport
