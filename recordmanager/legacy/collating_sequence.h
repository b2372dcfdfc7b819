#ifndef PF_RECORDMANAGER_LEGACY_COLLATING_SEQUENCE_H_
#define PF_RECORDMANAGER_LEGACY_COLLATING_SEQUENCE_H_

#include <array>
#include <cstdint>
#include <string>

#include "recordmanager/legacy/file_bytes.h"

namespace pf::recordmanager::legacy {

// An alternate collating sequence: string key bytes are mapped through it
// before they are compared.
struct CollatingSequence {
  std::string name;
  std::array<std::uint8_t, 256> map{};
};

inline constexpr std::uint8_t kCollatingSequenceMarker = 0xAC;
inline constexpr std::size_t kCollatingSequenceSize = 1 + 8 + 256;

// Reads the sequence stored at `offset`: the marker byte ACh, an 8-byte
// name and the 256-byte map. Throws FileProblem (damaged) when the marker
// is missing or the sequence runs past the end of the file.
CollatingSequence readCollatingSequence(const FileBytes& file, std::uint64_t offset);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_COLLATING_SEQUENCE_H_
