#ifndef PF_RECORDMANAGER_RECORD_MANAGER_H_
#define PF_RECORDMANAGER_RECORD_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "recordmanager/open_record_file.h"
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
  // `opener` opens the files named by Open calls.
  explicit RecordManager(RecordFileOpener opener = openRecordFile);
  ~RecordManager();
  RecordManager(const RecordManager&) = delete;
  RecordManager& operator=(const RecordManager&) = delete;

  // One call with the seven arguments of the programs' record call.
  //  - positionBlock: kPositionBlockSize bytes, in/out; shorter gives
  //    kPositionBlockTooShort and no call.
  //  - dataBuffer / dataLength: the caller's record buffer; dataLength is
  //    its length in and the length transferred out. A buffer shorter
  //    than the file's record gives kDataBufferTooShort.
  //  - keyBuffer: for Open the file name (a host path, relative to the
  //    current directory) ended by a blank; for Get Greater or Equal the
  //    search value (see RecordFile::getGreaterOrEqual); on a successful
  //    Get it is replaced by the key of the record found, as stored in the
  //    record. Get Next does not read it.
  //  - keyNumber: the key of Get Greater or Equal; Get Next keeps the key
  //    of the previous positioning call and ignores it.
  // On a Get that fails, dataBuffer, dataLength and keyBuffer are left as
  // they were. Close and the Gets on a block that names no open file give
  // kFileNotOpen; Close leaves the block naming no file.
  Status call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
              std::uint16_t& dataLength, std::string& keyBuffer, std::int16_t keyNumber);

 private:
  RecordFileOpener opener_;
  std::map<std::uint32_t, std::unique_ptr<RecordFile>> open_;
  std::uint32_t nextHandle_ = 1;
  // Helpers defined in record_manager.cc.
  Status open(std::string& positionBlock, const std::string& keyBuffer);
  RecordFile* fileFor(const std::string& positionBlock);
  // The file of the last call, found again without a search while a
  // program reads one file record after record; 0 names none.
  std::uint32_t lastHandle_ = 0;
  RecordFile* lastFile_ = nullptr;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_MANAGER_H_
