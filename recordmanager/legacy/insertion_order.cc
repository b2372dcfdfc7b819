/*
 * Ranks record slots along the duplicate chains stored inside them. Each chain head, a slot whose
 * previous link is FFFFFFFFh, is walked through its next links, and each slot reached gets its
 * position along that walk.
 */
#include "recordmanager/legacy/insertion_order.h"

#include <algorithm>
#include <limits>

namespace pf::recordmanager::legacy {

namespace {
constexpr std::uint32_t kNoLink = 0xFFFFFFFF;
constexpr std::uint32_t kUnranked = std::numeric_limits<std::uint32_t>::max();
}  // namespace

std::vector<std::uint32_t> insertionRanks(const FileBytes& file,
                                          const std::vector<RecordSlot>& slots,
                                          std::optional<std::size_t> linkOffset) {
  if (!linkOffset) return {};
  // Slots come in address order (record_slots.h), so a link is found by
  // binary search.
  std::vector<std::uint64_t> addresses;
  addresses.reserve(slots.size());
  for (const RecordSlot& slot : slots) addresses.push_back(slot.address);
  auto indexOf = [&](std::uint64_t address) -> std::uint32_t {
    auto it = std::lower_bound(addresses.begin(), addresses.end(), address);
    if (it == addresses.end() || *it != address) return kUnranked;
    return static_cast<std::uint32_t>(it - addresses.begin());
  };

  std::vector<std::uint32_t> rank(slots.size(), kUnranked);
  for (std::uint32_t head = 0; head < slots.size(); ++head) {
    // The first sw32 at the link offset is the previous link; only slots without a previous record
    // start a walk.
    if (file.sw32(slots[head].offset + *linkOffset) != kNoLink) continue;
    std::uint32_t place = 0;
    // The walk stops at a link to an address no slot has, or at a slot already ranked. A cycle or
    // two merging chains therefore cannot loop or rank a slot twice.
    for (std::uint32_t i = head; i != kUnranked && rank[i] == kUnranked;
         i = indexOf(file.sw32(slots[i].offset + *linkOffset + 4))) {
      rank[i] = place++;
    }
  }
  return rank;
}

}  // namespace pf::recordmanager::legacy
