#ifndef PF_TOOLS_PFDATA_PORTFOLIO_SYMBOLS_H_
#define PF_TOOLS_PFDATA_PORTFOLIO_SYMBOLS_H_

#include <set>
#include <string>
#include <vector>

namespace pf::pfdata {

// The symbols of `symbols` (blank-padded, as in a record) that have no
// position in the PORT.DAT beside the history file `historyPath`, without
// their blanks: their history is kept but not exported. When PORT.DAT
// cannot be read, returns them all and sets `problem` to why.
std::vector<std::string> symbolsWithoutPosition(const std::string& historyPath,
                                                const std::set<std::string>& symbols,
                                                std::string& problem);

// The warnings for such symbols, one line each (at most 20 named, then
// how many more), each ending in a line end; empty when there are none.
std::string positionWarnings(const std::string& historyPath, const std::set<std::string>& symbols);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_PORTFOLIO_SYMBOLS_H_
