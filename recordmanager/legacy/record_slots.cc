#include "recordmanager/legacy/record_slots.h"

#include <string>
#include <unordered_set>

#include "recordmanager/legacy/file_problem.h"

namespace pf::recordmanager::legacy {

namespace {

constexpr std::uint64_t kFirstSlot = 6;

std::uint64_t slotsPerPage(const ControlRecord& fcr) {
  return (fcr.pageSize - kFirstSlot) / fcr.slotLength;
}

std::vector<RecordSlot> allSlots(const PageMap& pages, const ControlRecord& fcr) {
  std::vector<RecordSlot> slots;
  for (const DataPage& page : pages.dataPages) {
    for (std::uint64_t s = 0; s < slotsPerPage(fcr); ++s) {
      std::uint64_t inPage = kFirstSlot + s * fcr.slotLength;
      slots.push_back(
          {page.offset + inPage, std::uint64_t{page.addressPage} * fcr.pageSize + inPage});
    }
  }
  return slots;
}

// Older format: the file offsets of the slots on the deleted chain.
std::unordered_set<std::uint64_t> deletedSlots(const FileBytes& file, const ControlRecord& fcr,
                                               const std::vector<RecordSlot>& slots) {
  std::unordered_set<std::uint64_t> isSlot;
  for (const RecordSlot& s : slots) isSlot.insert(s.offset);
  std::unordered_set<std::uint64_t> deleted;
  for (std::uint32_t at = fcr.firstDeleted; at != kNoDeletedRecord; at = file.sw32(at)) {
    if (!isSlot.count(at)) {
      refuseDamaged("the chain of deleted records leads to offset " + std::to_string(at) +
                    ", which is not a record slot");
    }
    if (!deleted.insert(at).second) refuseDamaged("the chain of deleted records loops");
  }
  return deleted;
}

bool allZero(std::string_view bytes) { return bytes.find_first_not_of('\0') == bytes.npos; }

// Older format: the data page whose last `unused` slots are all zero, the
// highest such page being the newest; its index in pages, or -1.
long pageWithUnusedTail(const FileBytes& file, const ControlRecord& fcr, const PageMap& pages,
                        std::uint64_t unused) {
  if (unused >= slotsPerPage(fcr)) return -1;
  for (std::size_t p = pages.dataPages.size(); p-- > 0;) {
    bool zero = true;
    for (std::uint64_t s = slotsPerPage(fcr) - unused; zero && s < slotsPerPage(fcr); ++s) {
      zero = allZero(
          file.bytes(pages.dataPages[p].offset + kFirstSlot + s * fcr.slotLength, fcr.slotLength));
    }
    if (zero) return static_cast<long>(p);
  }
  return -1;
}

[[noreturn]] void refuseCount(std::uint64_t live, const ControlRecord& fcr) {
  refuseDamaged("the data pages hold " + std::to_string(live) +
                " records where the control record counts " + std::to_string(fcr.recordCount));
}

std::vector<RecordSlot> olderLiveRecords(const FileBytes& file, const ControlRecord& fcr,
                                         const PageMap& pages) {
  std::vector<RecordSlot> slots = allSlots(pages, fcr);
  std::unordered_set<std::uint64_t> deleted = deletedSlots(file, fcr, slots);
  std::uint64_t candidates = slots.size() - deleted.size();
  if (candidates < fcr.recordCount) refuseCount(candidates, fcr);
  std::uint64_t unused = candidates - fcr.recordCount;
  std::uint64_t tailStart = 0, tailEnd = 0;
  if (unused > 0) {
    long page = pageWithUnusedTail(file, fcr, pages, unused);
    if (page < 0) refuseCount(candidates, fcr);
    tailEnd = (static_cast<std::uint64_t>(page) + 1) * slotsPerPage(fcr);
    tailStart = tailEnd - unused;
  }
  std::vector<RecordSlot> live;
  for (std::uint64_t i = 0; i < slots.size(); ++i) {
    if ((i < tailStart || i >= tailEnd) && !deleted.count(slots[i].offset))
      live.push_back(slots[i]);
  }
  return live;
}

std::vector<RecordSlot> version6LiveRecords(const FileBytes& file, const ControlRecord& fcr,
                                            const PageMap& pages) {
  std::vector<RecordSlot> live;
  for (const RecordSlot& slot : allSlots(pages, fcr)) {
    if (file.le16(slot.offset) != 0) live.push_back(slot);
  }
  if (live.size() != fcr.recordCount) refuseCount(live.size(), fcr);
  return live;
}

}  // namespace

std::vector<RecordSlot> findLiveRecords(const FileBytes& file, const ControlRecord& fcr,
                                        const PageMap& pages) {
  return fcr.format == Format::kOlder ? olderLiveRecords(file, fcr, pages)
                                      : version6LiveRecords(file, fcr, pages);
}

}  // namespace pf::recordmanager::legacy
