#ifndef PF_RECORDMANAGER_LEGACY_PAGE_MAP_H_
#define PF_RECORDMANAGER_LEGACY_PAGE_MAP_H_

#include <cstdint>
#include <map>
#include <vector>

#include "recordmanager/legacy/control_record.h"
#include "recordmanager/legacy/file_bytes.h"

namespace pf::recordmanager::legacy {

// A page that holds fixed-length records.
struct DataPage {
  std::uint64_t offset = 0;  // in the file
  // The page number the file's record addresses use: physical in the
  // older format, logical in 6.x.
  std::uint32_t addressPage = 0;
};

// Where the records and collating sequences of a file are.
struct PageMap {
  // In the order of their address pages.
  std::vector<DataPage> dataPages;
  // 6.x: the file offsets of the collating-sequence pages by logical page.
  std::map<std::uint32_t, std::uint64_t> collatingPages;
};

// Older format: every page up to the FCR's page count whose usage word has
// bit 15 set. 6.x: the data and collating-sequence pages that the active
// page allocation tables name; stale copies of pages are never looked at.
// Throws FileProblem (damaged) for a file shorter than its page count, a
// table or page reference outside the file, or a data page whose own
// header names another page.
PageMap readPageMap(const FileBytes& file, const ControlRecord& controlRecord);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_PAGE_MAP_H_
