#ifndef PF_RECORDMANAGER_RECORD_MANAGER_H_
#define PF_RECORDMANAGER_RECORD_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "recordmanager/record_file.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

inline constexpr std::size_t kPositionBlockSize = 128;

// Operation codes the programs use.
enum Operation : std::uint16_t {
  kOpen = 0,
  kClose = 1,
  kGetNext = 6,
  kGetGreaterOrEqual = 9,
};

// The resident record manager: serves the operations on the files it has
// open. An open file is named by the position block the caller keeps and
// hands back on every call; the block carries a handle into this table.
class RecordManager {
 public:
  RecordManager();
  ~RecordManager();
  RecordManager(const RecordManager&) = delete;
  RecordManager& operator=(const RecordManager&) = delete;

  // One call with the seven arguments of the programs' record call.
  //  - positionBlock: kPositionBlockSize bytes, in/out; shorter gives
  //    kPositionBlockTooShort and no call.
  //  - dataBuffer / dataLength: the caller's record buffer; dataLength is
  //    its length in and the length transferred out. A buffer shorter
  //    than the file's record gives kDataBufferTooShort.
  //  - keyBuffer: for Open the file name followed by a blank; for Get
  //    Greater or Equal the search value; on success it receives the key
  //    of the record found (as much of it as fits).
  Status call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
              std::uint16_t& dataLength, std::string& keyBuffer, std::int16_t keyNumber);

 private:
  std::map<std::uint32_t, std::unique_ptr<RecordFile>> open_;
  std::uint32_t nextHandle_ = 1;
  // Helpers defined in record_manager.cc.
  Status open(std::string& positionBlock, const std::string& keyBuffer);
  RecordFile* fileFor(const std::string& positionBlock) const;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_MANAGER_H_
