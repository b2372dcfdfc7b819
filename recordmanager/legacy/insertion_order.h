#ifndef PF_RECORDMANAGER_LEGACY_INSERTION_ORDER_H_
#define PF_RECORDMANAGER_LEGACY_INSERTION_ORDER_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "recordmanager/legacy/file_bytes.h"
#include "recordmanager/legacy/record_slots.h"

namespace pf::recordmanager::legacy {

// Records with equal keys come in the order they were inserted. The
// record manager links the records of one key value into a chain, oldest
// first: each slot holds, for every key that allows duplicates, 8 bytes:
// the address of the previous and of the next record with that value
// (FFFFFFFFh for none). A slot reused after a delete is thus placed by its
// insertion, not by where it sits.
//
// Returns for each of `slots` its place along its chain for the key whose
// links are at `linkOffset` within the slot: 0 for the first record of a
// value, 1 for the next, and so on. Records no chain reaches (a damaged
// link) get the largest value, which key_order.h refuses. Without
// `linkOffset` (a key without duplicates, or a slot layout we cannot place
// the links in) the result is empty: slot order decides. Visits every slot
// at most once, whatever the links say.
std::vector<std::uint32_t> insertionRanks(const FileBytes& file,
                                          const std::vector<RecordSlot>& slots,
                                          std::optional<std::size_t> linkOffset);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_INSERTION_ORDER_H_
