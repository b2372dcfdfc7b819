#ifndef PF_TOOLS_PFDATA_DAY_COMMANDS_H_
#define PF_TOOLS_PFDATA_DAY_COMMANDS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "tools/pfdata/record_import.h"

namespace pf::pfdata {

// Today's date, local time, as mm-dd-yyyy.
std::string todayDate();

// `pfdata price SYMBOL [DATE] CLOSE [HIGH LOW [VOLUME]]`, `arguments`
// being those after "price": puts one day's record of SYMBOL into the
// history file `historyPath` in place of any stored for that day, as a
// quote file's line would be (quoteA the close, quoteD and quoteE the high
// and low or else the close, amount the volume). DATE is mm-dd-yyyy or
// yyyy-mm-dd and defaults to `today`; an argument with a "-" is the date.
// The file must exist. Returns false with `error` set when the arguments
// do not fit (`usage` set too) or a value is refused (naming it: "CLOSE:
// ...") or the file cannot be written.
bool putDayPrice(const std::string& historyPath, const std::vector<std::string>& arguments,
                 const std::string& today, ImportResult& result, bool& usage, std::string& error);

// `pfdata delete history SYMBOL [DATE]` and `pfdata delete position
// SYMBOL`, `arguments` being those after "delete": removes the records of
// that key from `historyPath` or `positionsPath`, which must exist, and
// sets `removed` to how many. False with `error` set (and `usage` when the
// arguments do not fit); removing nothing is no failure here.
bool deleteRecords(const std::string& historyPath, const std::string& positionsPath,
                   const std::vector<std::string>& arguments, std::size_t& removed, bool& usage,
                   std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_DAY_COMMANDS_H_
