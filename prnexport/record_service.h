#ifndef PF_PRNEXPORT_RECORD_SERVICE_H_
#define PF_PRNEXPORT_RECORD_SERVICE_H_

#include <cstdint>
#include <string>

#include "recordmanager/record_manager.h"
#include "recordmanager/status.h"

namespace pf::prnexport {

// The resident record manager as the program reaches it: one call with the
// seven arguments of a record call. Abstract so that a test can wrap it
// and make one call fail.
class RecordService {
 public:
  virtual ~RecordService() = default;
  virtual recordmanager::Status call(std::uint16_t operation, std::string& positionBlock,
                                     char* dataBuffer, std::uint16_t& dataLength,
                                     std::string& keyBuffer, std::int16_t keyNumber) = 0;
};

// The record manager of this system, resident for the program's run.
class ResidentRecordManager : public RecordService {
 public:
  recordmanager::Status call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
                             std::uint16_t& dataLength, std::string& keyBuffer,
                             std::int16_t keyNumber) override {
    return manager_.call(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber);
  }

 private:
  recordmanager::RecordManager manager_;
};

// Forwards every call; a test overrides call() to inject a status.
class RecordServiceWrapper : public RecordService {
 public:
  explicit RecordServiceWrapper(RecordService& target) : target_(target) {}
  recordmanager::Status call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
                             std::uint16_t& dataLength, std::string& keyBuffer,
                             std::int16_t keyNumber) override {
    return target_.call(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber);
  }

 protected:
  RecordService& target_;
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_RECORD_SERVICE_H_
