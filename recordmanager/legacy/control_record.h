#ifndef PF_RECORDMANAGER_LEGACY_CONTROL_RECORD_H_
#define PF_RECORDMANAGER_LEGACY_CONTROL_RECORD_H_

#include <cstdint>
#include <vector>

#include "recordmanager/legacy/file_bytes.h"
#include "recordmanager/legacy/key_descriptor.h"

namespace pf::recordmanager::legacy {

// The two layouts of the DOS record manager's files.
enum class Format {
  kOlder,     // versions 3 to 5: one control record on page 0, physical pages
  kVersion6,  // 6.x: two control records, logical pages through allocation tables
};

// What the file control record (FCR) says about the file.
struct ControlRecord {
  Format format = Format::kOlder;
  std::uint16_t version = 0;  // major version in the high byte
  std::uint32_t pageSize = 0;
  std::uint64_t offset = 0;      // of the active FCR page in the file
  std::size_t recordLength = 0;  // fixed part
  std::size_t slotLength = 0;
  std::uint32_t recordCount = 0;
  // Older format: physical pages. 6.x: highest logical page + 1.
  std::uint32_t pageCount = 0;
  std::uint32_t firstDeleted = 0;  // older format: file offset, FFFFFFFFh for none
  bool variableLength = false;
  std::vector<KeyDescriptor> keys;
  // Older format: where the alternate collating sequence would be stored.
  std::uint64_t olderCollatingOffset = 0;

  // Offset of the record within a slot: 6.x slots begin with a usage counter.
  std::size_t recordInSlot() const { return format == Format::kVersion6 ? 2 : 0; }
};

inline constexpr std::uint32_t kNoDeletedRecord = 0xFFFFFFFF;

// Reads and checks the active control record and the key definitions.
// Throws FileProblem: unsupported for a file that is not of these formats
// or uses a variant we do not read, damaged for contradictions (a key
// segment outside the record, a slot that cannot hold the record, ...).
ControlRecord readControlRecord(const FileBytes& file);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_CONTROL_RECORD_H_
