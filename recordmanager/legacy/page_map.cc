/*
 * Finds where a file's data pages and, for 6.x, its collating-sequence pages lie, using only the
 * raw bytes and the parsed control record. The older format is scanned page by page: a page whose
 * usage word carries the data bit becomes a data page addressed by its physical number. 6.x is
 * read through allocation table pairs: each pair's active copy maps logical pages to physical
 * ones, and each data page is checked against its own header. Both paths add data pages in
 * ascending address page, and any inconsistency ends in refuseDamaged.
 */
#include "recordmanager/legacy/page_map.h"

#include <string>

#include "recordmanager/legacy/file_problem.h"

namespace pf::recordmanager::legacy {

namespace {

// Bit 15 of the 16-bit usage word at page offset 4 marks an older-format data page.
constexpr std::uint16_t kDataPageBit = 0x8000;
constexpr std::uint8_t kTypeData = 'D';
constexpr std::uint8_t kTypeCollating = 'A';
// Physical pages 0 and 1 come before the first table pair, so 6.x references below page 2 are
// refused.
constexpr std::uint64_t kFirstTablePage = 2;
// Each table begins with "PP" and a 32-bit usage count at offset 4; its 4-byte entries follow
// these 8 bytes.
constexpr std::uint64_t kTableHeader = 8;

PageMap readOlderPageMap(const FileBytes& file, const ControlRecord& controlRecord) {
  // Only whole pages count: a 5000-byte file with 1024-byte pages holds 4.
  std::uint64_t filePages = file.size() / controlRecord.pageSize;
  if (controlRecord.pageCount > filePages) {
    refuseDamaged("the file is truncated: its control record counts " +
                  std::to_string(controlRecord.pageCount) + " pages, the file holds " +
                  std::to_string(filePages));
  }
  PageMap map;
  // Page 0 is the control record; counting upward keeps dataPages in address order.
  for (std::uint32_t page = 1; page < controlRecord.pageCount; ++page) {
    std::uint64_t offset = std::uint64_t{page} * controlRecord.pageSize;
    if (file.le16(offset + 4) & kDataPageBit) map.dataPages.push_back({offset, page});
  }
  return map;
}

// A 6.x page reference: [b0][type][b2][b3], page = b0 * 65536 + b3 * 256 + b2.
std::uint32_t referencedPage(const FileBytes& file, std::uint64_t at) {
  return std::uint32_t{file.u8(at)} << 16 | std::uint32_t{file.u8(at + 3)} << 8 | file.u8(at + 2);
}

// The active table of allocation table pair `pair`: the copy with the
// larger usage count.
std::uint64_t activeTable(const FileBytes& file, const ControlRecord& controlRecord,
                          std::uint64_t pair) {
  // Pairs are pageSize / 4 pages apart: with 1024-byte pages, pair 1 begins at physical page 258,
  // byte 264192.
  std::uint64_t first =
      (kFirstTablePage + pair * (controlRecord.pageSize / 4)) * controlRecord.pageSize;
  std::uint64_t second = first + controlRecord.pageSize;
  if (!file.contains(first, 2 * std::uint64_t{controlRecord.pageSize}) ||
      file.bytes(first, 2) != "PP" || file.bytes(second, 2) != "PP") {
    refuseDamaged("page allocation table " + std::to_string(pair) +
                  " is missing or lies past the end of the file");
  }
  // When the two counts are equal, the first copy wins.
  return file.le32(second + 4) > file.le32(first + 4) ? second : first;
}

void addVersion6Page(const FileBytes& file, const ControlRecord& controlRecord, std::uint64_t entry,
                     std::uint32_t logical, PageMap& map) {
  std::uint8_t type = file.u8(entry + 1);
  // A type byte of 0 marks an unused entry.
  if (type == 0) return;
  std::uint32_t physical = referencedPage(file, entry);
  std::uint64_t offset = std::uint64_t{physical} * controlRecord.pageSize;
  std::string name = "logical page " + std::to_string(logical);
  if (physical < kFirstTablePage || !file.contains(offset, controlRecord.pageSize)) {
    refuseDamaged(name + " refers to physical page " + std::to_string(physical) +
                  ", outside the file");
  }
  // Collating pages are recorded without checking their own header.
  if (type == kTypeCollating) map.collatingPages[logical] = offset;
  if (type != kTypeData) return;
  // The page's own first 4 bytes must be a 'D' reference back to this logical page, so an entry
  // naming some other page is caught.
  if (file.u8(offset + 1) != kTypeData || referencedPage(file, offset) != logical) {
    refuseDamaged(name + " refers to physical page " + std::to_string(physical) +
                  ", which is not that data page");
  }
  map.dataPages.push_back({offset, logical});
}

PageMap readVersion6PageMap(const FileBytes& file, const ControlRecord& controlRecord) {
  // This guards the subtraction below; one page of the count is the control record.
  if (controlRecord.pageCount == 0) refuseDamaged("the control record counts no pages");
  std::uint64_t logicalPages = controlRecord.pageCount - 1;
  // This is the number of 4-byte entries per table after the 8-byte header: 1024-byte pages give
  // 254.
  std::uint64_t perTable = controlRecord.pageSize / 4 - 2;
  PageMap map;
  for (std::uint64_t pair = 0; pair * perTable < logicalPages; ++pair) {
    std::uint64_t table = activeTable(file, controlRecord, pair);
    for (std::uint64_t i = 0; i < perTable && pair * perTable + i < logicalPages; ++i) {
      // Logical pages start at 1: with 254 entries, pair 1 entry 0 is logical page 255.
      std::uint32_t logical = static_cast<std::uint32_t>(pair * perTable + i + 1);
      addVersion6Page(file, controlRecord, table + kTableHeader + 4 * i, logical, map);
    }
  }
  return map;
}

}  // namespace

PageMap readPageMap(const FileBytes& file, const ControlRecord& controlRecord) {
  return controlRecord.format == Format::kOlder ? readOlderPageMap(file, controlRecord)
                                                : readVersion6PageMap(file, controlRecord);
}

}  // namespace pf::recordmanager::legacy
