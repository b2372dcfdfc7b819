#include "recordmanager/record_manager.h"

#include <cstring>
#include <utility>

namespace pf::recordmanager {

namespace {

// An open position block starts with this mark and the handle (4 bytes,
// least significant first); a fresh block of blanks names no file.
constexpr std::string_view kBlockMark = "PFRM";

std::string fileNameFrom(const std::string& keyBuffer) {
  std::size_t end = keyBuffer.find_first_of(std::string_view(" \0", 2));
  return keyBuffer.substr(0, end);
}

void writeHandle(std::string& positionBlock, std::uint32_t handle) {
  positionBlock.replace(0, kBlockMark.size(), kBlockMark);
  for (std::size_t i = 0; i < 4; ++i) {
    positionBlock[kBlockMark.size() + i] = static_cast<char>((handle >> (8 * i)) & 0xff);
  }
}

std::uint32_t readHandle(const std::string& positionBlock) {
  if (!positionBlock.starts_with(kBlockMark)) return 0;
  std::uint32_t handle = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    handle |=
        static_cast<std::uint32_t>(static_cast<unsigned char>(positionBlock[kBlockMark.size() + i]))
        << (8 * i);
  }
  return handle;
}

}  // namespace

RecordManager::RecordManager(RecordFileOpener opener) : opener_(std::move(opener)) {}
RecordManager::~RecordManager() = default;

Status RecordManager::call(std::uint16_t operation, std::string& positionBlock, char* dataBuffer,
                           std::uint16_t& dataLength, std::string& keyBuffer,
                           std::int16_t keyNumber) {
  if (positionBlock.size() < kPositionBlockSize) return kPositionBlockTooShort;
  if (operation == kOpen) return open(positionBlock, keyBuffer);
  RecordFile* file = fileFor(positionBlock);
  if (operation == kClose) {
    if (!file) return kFileNotOpen;
    open_.erase(readHandle(positionBlock));
    positionBlock.replace(0, kBlockMark.size() + 4, kBlockMark.size() + 4, ' ');
    return kOk;
  }
  if (operation != kGetNext && operation != kGetGreaterOrEqual) return kInvalidOperation;
  if (!file) return kFileNotOpen;
  if (dataLength < file->recordLength()) return kDataBufferTooShort;
  Status status = operation == kGetNext
                      ? file->getNext(record_, foundKey_)
                      : file->getGreaterOrEqual(keyNumber, keyBuffer, record_, foundKey_);
  if (status != kOk) return status;
  // A file replaced since the length check may hold longer records.
  if (record_.size() > dataLength) return kDataBufferTooShort;
  std::memcpy(dataBuffer, record_.data(), record_.size());
  dataLength = static_cast<std::uint16_t>(record_.size());
  keyBuffer = foundKey_;
  return kOk;
}

Status RecordManager::open(std::string& positionBlock, const std::string& keyBuffer) {
  std::string name = fileNameFrom(keyBuffer);
  if (name.empty()) return kInvalidFileName;
  Status status = kOk;
  std::unique_ptr<RecordFile> file = opener_(name, status);
  if (!file) return status;
  std::uint32_t handle = nextHandle_++;
  open_[handle] = std::move(file);
  writeHandle(positionBlock, handle);
  return kOk;
}

RecordFile* RecordManager::fileFor(const std::string& positionBlock) const {
  auto found = open_.find(readHandle(positionBlock));
  return found == open_.end() ? nullptr : found->second.get();
}

}  // namespace pf::recordmanager
