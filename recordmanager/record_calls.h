#ifndef PF_RECORDMANAGER_RECORD_CALLS_H_
#define PF_RECORDMANAGER_RECORD_CALLS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "recordmanager/record_manager.h"
#include "recordmanager/record_service.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// One call of the record manager `service` (null when none is resident:
// status 20 and no call).
Status recordCall(RecordService* service, std::uint16_t operation, std::string& positionBlock,
                  char* dataBuffer, std::uint16_t& dataLength, std::string& keyBuffer,
                  std::int16_t keyNumber);

// One record file of a program as the record manager serves it: the
// handle owns the file's position block, its record buffer of
// Record::kLength bytes and its key buffer, and every call returns the
// record manager's status. Until open() succeeds the block names no file,
// so every other call fails with a non-zero status and changes nothing.
template <typename Record>
class RecordHandle {
 public:
  // `service` is the program's pointer to the resident record manager,
  // read at every call, so that replacing it reaches every handle.
  explicit RecordHandle(RecordService* const& service) : service_(service) {}
  RecordHandle(const RecordHandle&) = delete;
  RecordHandle& operator=(const RecordHandle&) = delete;

  // Opens the file `name` (a host path relative to the current directory)
  // with a fresh position block and a blank record.
  Status open(std::string_view name) {
    positionBlock_.assign(kPositionBlockSize, ' ');
    record_ = Record();
    keyBuffer_.clear();
    keyBuffer_.append(name);
    keyBuffer_ += ' ';
    return call(kOpen, 0);
  }
  // Closes the file; the block names no file afterwards.
  Status close() { return call(kClose, 0); }
  // The first record whose key `keyNumber` is at or after `key`; on
  // success record() holds it.
  Status getGreaterOrEqual(std::int16_t keyNumber, std::string_view key) {
    keyBuffer_.clear();
    keyBuffer_.append(key);
    return call(kGetGreaterOrEqual, keyNumber);
  }
  // The record after the last one read, along the key of the last
  // getGreaterOrEqual. On failure record() is left as it was.
  Status getNext() { return call(kGetNext, 0); }

  const Record& record() const { return record_; }

 private:
  Status call(std::uint16_t operation, std::int16_t keyNumber) {
    std::uint16_t length = Record::kLength;
    return recordCall(service_, operation, positionBlock_, record_.bytes.data(), length, keyBuffer_,
                      keyNumber);
  }

  RecordService* const& service_;
  std::string positionBlock_;  // empty until the file is opened
  Record record_;
  std::string keyBuffer_;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_CALLS_H_
