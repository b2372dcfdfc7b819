#ifndef PF_RECORDMANAGER_TEST_RECORDS_H_
#define PF_RECORDMANAGER_TEST_RECORDS_H_

#include <string>
#include <vector>

#include "recordmanager/record_layout.h"

namespace pf::recordmanager::testing {

// A record of `layout` from its field values, each padded with blanks to
// its field's width; missing trailing fields are blank.
std::string makeRecord(const RecordLayout& layout, const std::vector<std::string>& values);

// Writes `records` to the record file `path` (created when missing) and
// fails the running test when that does not work.
void writeRecords(const std::string& path, const RecordLayout& layout,
                  const std::vector<std::string>& records);

// The whole file as bytes ("" when it cannot be read).
std::string fileBytes(const std::string& path);

}  // namespace pf::recordmanager::testing

#endif  // PF_RECORDMANAGER_TEST_RECORDS_H_
