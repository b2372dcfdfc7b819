#include "recordmanager/legacy/insertion_order.h"

#include <limits>
#include <unordered_map>

namespace pf::recordmanager::legacy {

namespace {
constexpr std::uint32_t kNoLink = 0xFFFFFFFF;
constexpr std::uint32_t kUnranked = std::numeric_limits<std::uint32_t>::max();
}  // namespace

std::vector<std::uint32_t> insertionRanks(const FileBytes& file,
                                          const std::vector<RecordSlot>& slots,
                                          std::optional<std::size_t> linkOffset) {
  if (!linkOffset) return std::vector<std::uint32_t>(slots.size(), 0);
  std::unordered_map<std::uint64_t, std::uint32_t> byAddress;
  byAddress.reserve(slots.size());
  for (std::uint32_t i = 0; i < slots.size(); ++i) byAddress.emplace(slots[i].address, i);

  std::vector<std::uint32_t> rank(slots.size(), kUnranked);
  for (std::uint32_t head = 0; head < slots.size(); ++head) {
    if (file.sw32(slots[head].offset + *linkOffset) != kNoLink) continue;
    std::uint32_t place = 0;
    for (std::uint32_t i = head; rank[i] == kUnranked;) {
      rank[i] = place++;
      auto next = byAddress.find(file.sw32(slots[i].offset + *linkOffset + 4));
      if (next == byAddress.end()) break;
      i = next->second;
    }
  }
  return rank;
}

}  // namespace pf::recordmanager::legacy
