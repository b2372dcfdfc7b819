#include "recordmanager/record_manager.h"

#include <cstring>
#include <string_view>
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
  if (std::memcmp(positionBlock.data(), kBlockMark.data(), kBlockMark.size()) != 0) return 0;
  const auto* bytes =
      reinterpret_cast<const unsigned char*>(positionBlock.data()) + kBlockMark.size();
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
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
    lastHandle_ = 0;
    positionBlock.replace(0, kBlockMark.size() + 4, kBlockMark.size() + 4, ' ');
    return kOk;
  }
  if (operation != kGetNext && operation != kGetGreaterOrEqual) return kInvalidOperation;
  if (!file) return kFileNotOpen;
  if (dataLength < file->recordLength()) return kDataBufferTooShort;
  // The file hands out views into its own storage: each is copied once,
  // straight into the caller's buffers.
  std::string_view record, foundKey;
  Status status = operation == kGetNext
                      ? file->getNext(record, foundKey)
                      : file->getGreaterOrEqual(keyNumber, keyBuffer, record, foundKey);
  if (status != kOk) return status;
  // A file replaced since the length check may hold longer records.
  if (record.size() > dataLength) return kDataBufferTooShort;
  std::memcpy(dataBuffer, record.data(), record.size());
  dataLength = static_cast<std::uint16_t>(record.size());
  // Keys of one file have one length: copy into the room already there.
  if (keyBuffer.size() == foundKey.size()) {
    std::memcpy(keyBuffer.data(), foundKey.data(), foundKey.size());
  } else {
    keyBuffer.assign(foundKey);
  }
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

RecordFile* RecordManager::fileFor(const std::string& positionBlock) {
  // REQUIRES: positionBlock holds at least kPositionBlockSize bytes.
  const std::uint32_t handle = readHandle(positionBlock);
  if (handle != 0 && handle == lastHandle_) return lastFile_;
  auto found = open_.find(handle);
  if (found == open_.end()) return nullptr;
  lastHandle_ = handle;
  lastFile_ = found->second.get();
  return lastFile_;
}

}  // namespace pf::recordmanager
