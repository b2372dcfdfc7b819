#ifndef PF_SUITE_DATA_CHECKS_H_
#define PF_SUITE_DATA_CHECKS_H_

#include <string>
#include <string_view>

#include "recordmanager/record_layout.h"

namespace pf::suite {

// Checks of a data file before it takes the place of the suite's own, as a
// restore makes them: each returns false with `problem` set to a short
// sentence ("not a record file", "record 12 is damaged (status 2)").

// Whether `text` reads as CONFIG.DAT, its items by the rules the programs
// read it by.
bool checkConfigurationText(std::string_view text, std::string& problem);

// Whether the file at the host path `hostPath` opens as a record file of
// `layout` (its record and key lengths) and every record of it reads back
// along each of its keys, so that the record manager's checks of length,
// stored key and key order have passed on each.
bool checkRecordFile(const std::string& hostPath, const recordmanager::RecordLayout& layout,
                     std::string& problem);

}  // namespace pf::suite

#endif  // PF_SUITE_DATA_CHECKS_H_
