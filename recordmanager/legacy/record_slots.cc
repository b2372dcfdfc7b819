/*
 * Turns a page map into the list of live record slots. allSlots enumerates every slot of every
 * data page in map order, pairing each slot's file offset with its address, and both format paths
 * filter that list by index. 6.x keeps slots whose leading 16-bit counter is nonzero. The older
 * format drops slots on the deleted chain, located through slotIndex, and then a run of all-zero
 * slots at the end of the highest data page whose tail is zero, sized so that exactly the control
 * record's count remains. A mismatch or a bad chain ends in refuseDamaged.
 */
#include "recordmanager/legacy/record_slots.h"

#include <algorithm>
#include <string>

#include "recordmanager/legacy/file_problem.h"

namespace pf::recordmanager::legacy {

namespace {

// Slots begin 6 bytes into a page, after its header.
constexpr std::uint64_t kFirstSlot = 6;

std::uint64_t slotsPerPage(const ControlRecord& controlRecord) {
  // With 1024-byte pages and 100-byte slots this gives 10 slots; the last 18 bytes are unused.
  return (controlRecord.pageSize - kFirstSlot) / controlRecord.slotLength;
}

std::vector<RecordSlot> allSlots(const PageMap& pages, const ControlRecord& controlRecord) {
  std::vector<RecordSlot> slots;
  for (const DataPage& page : pages.dataPages) {
    // The slot at index i of the result is on page i / slotsPerPage, slot i % slotsPerPage;
    // slotIndex and olderLiveRecords rely on this.
    for (std::uint64_t s = 0; s < slotsPerPage(controlRecord); ++s) {
      std::uint64_t inPage = kFirstSlot + s * controlRecord.slotLength;
      // The address uses addressPage: with logical page 3, 1024-byte pages and 100-byte slots,
      // slot 1 is at address 3 * 1024 + 106 = 3178.
      slots.push_back({page.offset + inPage,
                       std::uint64_t{page.addressPage} * controlRecord.pageSize + inPage});
    }
  }
  return slots;
}

// The index in allSlots() of the slot at file offset `at`, or -1 when no
// slot begins there. Data pages come in file order in the older format.
long slotIndex(const ControlRecord& controlRecord, const PageMap& pages, std::uint64_t at) {
  // upper_bound needs dataPages sorted by offset; the page before the first one starting after
  // `at` is the only page that can hold it.
  auto page = std::upper_bound(pages.dataPages.begin(), pages.dataPages.end(), at,
                               [](std::uint64_t a, const DataPage& p) { return a < p.offset; });
  if (page == pages.dataPages.begin()) return -1;
  --page;
  std::uint64_t inPage = at - page->offset;
  // Offsets inside the page header or between slot starts are rejected: with 100-byte slots, page
  // + 206 is slot 2 and page + 210 gives -1.
  if (inPage < kFirstSlot || (inPage - kFirstSlot) % controlRecord.slotLength != 0) return -1;
  std::uint64_t slot = (inPage - kFirstSlot) / controlRecord.slotLength;
  // This also rejects the unused page tail and anything past the last data page.
  if (slot >= slotsPerPage(controlRecord)) return -1;
  return static_cast<long>((page - pages.dataPages.begin()) * slotsPerPage(controlRecord) + slot);
}

// Older format: which slots are on the deleted chain, by slot index, and
// how many. One bit a slot, whatever the chain.
std::vector<bool> deletedSlots(const FileBytes& file, const ControlRecord& controlRecord,
                               const PageMap& pages, std::uint64_t slotCount,
                               std::uint64_t& count) {
  std::vector<bool> deleted(slotCount);
  count = 0;
  // Each link is the swapped-word 32-bit value at the slot's start, taken as a file offset, which
  // equals the address in the older format.
  for (std::uint32_t at = controlRecord.firstDeleted; at != kNoDeletedRecord; at = file.sw32(at)) {
    long index = slotIndex(controlRecord, pages, at);
    if (index < 0) {
      refuseDamaged("the chain of deleted records leads to offset " + std::to_string(at) +
                    ", which is not a record slot");
    }
    // Seeing a slot twice means a loop; this also bounds the walk to slotCount steps.
    if (deleted[index]) refuseDamaged("the chain of deleted records loops");
    deleted[index] = true;
    ++count;
  }
  return deleted;
}

bool allZero(std::string_view bytes) { return bytes.find_first_not_of('\0') == bytes.npos; }

// Older format: the data page whose last `unused` slots are all zero, the
// highest such page being the newest; its index in pages, or -1.
long pageWithUnusedTail(const FileBytes& file, const ControlRecord& controlRecord,
                        const PageMap& pages, std::uint64_t unused) {
  // A tail of a whole page or more is never accepted.
  if (unused >= slotsPerPage(controlRecord)) return -1;
  // Pages are searched from the last one back, so the highest page with a zero tail wins.
  for (std::size_t p = pages.dataPages.size(); p-- > 0;) {
    bool zero = true;
    for (std::uint64_t s = slotsPerPage(controlRecord) - unused;
         zero && s < slotsPerPage(controlRecord); ++s) {
      zero =
          allZero(file.bytes(pages.dataPages[p].offset + kFirstSlot + s * controlRecord.slotLength,
                             controlRecord.slotLength));
    }
    if (zero) return static_cast<long>(p);
  }
  return -1;
}

[[noreturn]] void refuseCount(std::uint64_t live, const ControlRecord& controlRecord) {
  refuseDamaged("the data pages hold " + std::to_string(live) +
                " records where the control record counts " +
                std::to_string(controlRecord.recordCount));
}

std::vector<RecordSlot> olderLiveRecords(const FileBytes& file, const ControlRecord& controlRecord,
                                         const PageMap& pages) {
  std::vector<RecordSlot> slots = allSlots(pages, controlRecord);
  std::uint64_t deletedCount = 0;
  std::vector<bool> deleted = deletedSlots(file, controlRecord, pages, slots.size(), deletedCount);
  // Example: 3 pages of 10 slots with 2 deleted give 28 candidates.
  std::uint64_t candidates = slots.size() - deletedCount;
  if (candidates < controlRecord.recordCount) refuseCount(candidates, controlRecord);
  // With a record count of 25, 3 candidates must be the never-used tail; if it is on page 2,
  // tailEnd is 30 and tailStart is 27.
  std::uint64_t unused = candidates - controlRecord.recordCount;
  std::uint64_t tailStart = 0, tailEnd = 0;
  if (unused > 0) {
    long page = pageWithUnusedTail(file, controlRecord, pages, unused);
    if (page < 0) refuseCount(candidates, controlRecord);
    tailEnd = (static_cast<std::uint64_t>(page) + 1) * slotsPerPage(controlRecord);
    tailStart = tailEnd - unused;
  }
  std::vector<RecordSlot> live;
  for (std::uint64_t i = 0; i < slots.size(); ++i) {
    // Tail slots are dropped whether or not they are on the deleted chain.
    if ((i < tailStart || i >= tailEnd) && !deleted[i]) live.push_back(slots[i]);
  }
  return live;
}

std::vector<RecordSlot> version6LiveRecords(const FileBytes& file,
                                            const ControlRecord& controlRecord,
                                            const PageMap& pages) {
  std::vector<RecordSlot> live;
  for (const RecordSlot& slot : allSlots(pages, controlRecord)) {
    // The slot's first 16-bit word is its usage counter; 0 marks a free slot, whatever the rest
    // holds.
    if (file.le16(slot.offset) != 0) live.push_back(slot);
  }
  // The count must match exactly, not just be large enough.
  if (live.size() != controlRecord.recordCount) refuseCount(live.size(), controlRecord);
  return live;
}

}  // namespace

// `pages` must come from readPageMap for the same file and control record.
std::vector<RecordSlot> findLiveRecords(const FileBytes& file, const ControlRecord& controlRecord,
                                        const PageMap& pages) {
  return controlRecord.format == Format::kOlder ? olderLiveRecords(file, controlRecord, pages)
                                                : version6LiveRecords(file, controlRecord, pages);
}

}  // namespace pf::recordmanager::legacy
