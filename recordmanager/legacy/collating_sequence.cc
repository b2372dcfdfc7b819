/*
 * Parses an alternate collating sequence at a given offset in a file: it checks the marker byte,
 * then copies the 8-byte name and the 256-byte map that follow the marker.
 */
#include "recordmanager/legacy/collating_sequence.h"

#include "recordmanager/legacy/file_problem.h"

namespace pf::recordmanager::legacy {

namespace {
constexpr std::size_t kNameLength = 8;
}  // namespace

CollatingSequence readCollatingSequence(const FileBytes& file, std::uint64_t offset) {
  if (file.u8(offset) != kCollatingSequenceMarker) {
    refuseDamaged("the alternate collating sequence is missing at offset " +
                  std::to_string(offset));
  }
  CollatingSequence acs;
  acs.name = std::string(file.bytes(offset + 1, kNameLength));
  // FileBytes::bytes throws a damaged FileProblem when the name or the map runs past the end of
  // the file.
  std::string_view map = file.bytes(offset + 1 + kNameLength, acs.map.size());
  for (std::size_t i = 0; i < acs.map.size(); ++i) acs.map[i] = static_cast<std::uint8_t>(map[i]);
  return acs;
}

}  // namespace pf::recordmanager::legacy
