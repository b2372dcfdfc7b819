#ifndef PF_RECORDMANAGER_LEGACY_RECORD_SLOTS_H_
#define PF_RECORDMANAGER_LEGACY_RECORD_SLOTS_H_

#include <cstdint>
#include <vector>

#include "recordmanager/legacy/control_record.h"
#include "recordmanager/legacy/file_bytes.h"
#include "recordmanager/legacy/page_map.h"

namespace pf::recordmanager::legacy {

// The slot of one live record.
struct RecordSlot {
  std::uint64_t offset = 0;   // of the slot in the file
  std::uint64_t address = 0;  // as the file's duplicate chains name the slot
};

// The live records of the file in page and slot order, which is the
// order of their addresses (pages come in address order, page_map.h). 6.x: every slot
// whose usage counter is not 0. Older format: every slot except those on
// the deleted chain and the never-used, all-zero slots at the end of the
// newest data page; the record count tells how many of those there are.
// Throws FileProblem (damaged) when the number of live records is not the
// FCR's record count, or the deleted chain leaves the data slots or loops.
std::vector<RecordSlot> findLiveRecords(const FileBytes& file, const ControlRecord& controlRecord,
                                        const PageMap& pages);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_RECORD_SLOTS_H_
