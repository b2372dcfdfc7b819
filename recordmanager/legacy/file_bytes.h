#ifndef PF_RECORDMANAGER_LEGACY_FILE_BYTES_H_
#define PF_RECORDMANAGER_LEGACY_FILE_BYTES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "recordmanager/status.h"

namespace pf::recordmanager::legacy {

// The whole content of a file, read once, with bounds-checked readers in
// the byte orders the DOS record manager uses. Every read outside the file
// throws FileProblem (damaged), so no code above this can read past the end.
class FileBytes {
 public:
  explicit FileBytes(std::string data) : data_(std::move(data)) {}

  std::uint64_t size() const { return data_.size(); }
  bool contains(std::uint64_t offset, std::uint64_t length) const;

  std::uint8_t u8(std::uint64_t offset) const;
  // Little-endian 16- and 32-bit values.
  std::uint16_t le16(std::uint64_t offset) const;
  std::uint32_t le32(std::uint64_t offset) const;
  // A 32-bit value stored as two little-endian words, high word first: the
  // record manager's form for counts and record addresses.
  std::uint32_t sw32(std::uint64_t offset) const;
  // `length` bytes from `offset`; the view lives as long as this object.
  std::string_view bytes(std::uint64_t offset, std::uint64_t length) const;

 private:
  std::string data_;
};

// Reads the file at `path` whole into `data`. kNotRecordFile when it is
// no regular file (a directory, a FIFO, a device); when it cannot be
// opened, the status of statusFromErrno (kFileNotFound, kDirectoryError,
// ...); kIoError when it cannot be read.
Status readFileBytes(const std::string& path, std::string& data);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_FILE_BYTES_H_
