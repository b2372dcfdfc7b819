/*
 * Implements bounds-checked reads over a file held whole in memory, and the two helpers that throw
 * FileProblem for a damaged or an unsupported file. Every integer read goes through bytes, so any
 * offset outside the file ends in a damaged FileProblem.
 */
#include "recordmanager/legacy/file_bytes.h"

#include "recordmanager/legacy/file_problem.h"
#include "recordmanager/status_from_errno.h"

namespace pf::recordmanager::legacy {

void refuseDamaged(std::string message) { throw FileProblem{kIoError, std::move(message)}; }

void refuseUnsupported(std::string message) {
  throw FileProblem{kNotRecordFile, std::move(message)};
}

bool FileBytes::contains(std::uint64_t offset, std::uint64_t length) const {
  // offset is compared first, so size - offset cannot underflow. The subtraction replaces offset +
  // length, which a huge length could make wrap around.
  return offset <= data_.size() && length <= data_.size() - offset;
}

std::string_view FileBytes::bytes(std::uint64_t offset, std::uint64_t length) const {
  if (!contains(offset, length)) {
    refuseDamaged("a reference leads past the end of the file (offset " + std::to_string(offset) +
                  ", file size " + std::to_string(data_.size()) + ")");
  }
  return std::string_view(data_).substr(offset, length);
}

std::uint8_t FileBytes::u8(std::uint64_t offset) const {
  return static_cast<std::uint8_t>(bytes(offset, 1)[0]);
}

std::uint16_t FileBytes::le16(std::uint64_t offset) const {
  std::string_view b = bytes(offset, 2);
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) |
                                    static_cast<std::uint8_t>(b[1]) << 8);
}

std::uint32_t FileBytes::le32(std::uint64_t offset) const {
  // Low word first, then the high word shifted up 16 bits.
  return le16(offset) | static_cast<std::uint32_t>(le16(offset + 2)) << 16;
}

std::uint32_t FileBytes::sw32(std::uint64_t offset) const {
  // High word first: bytes 34 12 78 56 give words 1234h and 5678h, and so 12345678h.
  return static_cast<std::uint32_t>(le16(offset)) << 16 | le16(offset + 2);
}

Status readFileBytes(const std::string& path, std::string& data) {
  return readStartOfFile(path, static_cast<std::size_t>(-1), data);
}

}  // namespace pf::recordmanager::legacy
