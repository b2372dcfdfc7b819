#ifndef PF_RECORDMANAGER_RECORD_SERVICE_H_
#define PF_RECORDMANAGER_RECORD_SERVICE_H_

#include <cstdint>
#include <string>
#include <utility>

#include "recordmanager/record_manager.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// The resident record manager as a program reaches it: one call with the
// seven arguments of a record call (RecordManager::call says what each
// means). A program holds a pointer to one, null when none is resident.
class RecordService {
 public:
  virtual ~RecordService() = default;
  virtual Status call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
                      std::uint16_t& dataLength, std::string& keyBuffer,
                      std::int16_t keyNumber) = 0;
};

// The record manager of this system, resident for the program's run. A
// test hands it an opener that wraps the files it opens
// (RecordFileWrapper) to make one call on one file fail.
class ResidentRecordManager : public RecordService {
 public:
  explicit ResidentRecordManager(RecordFileOpener opener = openRecordFile)
      : manager_(std::move(opener)) {}
  Status call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
              std::uint16_t& dataLength, std::string& keyBuffer, std::int16_t keyNumber) override {
    return manager_.call(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber);
  }

 private:
  RecordManager manager_;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_SERVICE_H_
