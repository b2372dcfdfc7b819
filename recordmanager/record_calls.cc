/*
 * Forwards one record-manager call to the resident service. When none is resident, it returns
 * kRecordManagerInactive without making a call.
 */
#include "recordmanager/record_calls.h"

namespace pf::recordmanager {

Status recordCall(RecordService* service, std::uint16_t operation, std::string& positionBlock,
                  char* dataBuffer, std::uint16_t& dataLength, std::string& keyBuffer,
                  std::int16_t keyNumber) {
  if (service == nullptr) return kRecordManagerInactive;
  return service->call(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber);
}

}  // namespace pf::recordmanager
