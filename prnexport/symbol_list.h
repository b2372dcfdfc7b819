#ifndef PF_PRNEXPORT_SYMBOL_LIST_H_
#define PF_PRNEXPORT_SYMBOL_LIST_H_

#include "recordmanager/status.h"

namespace pf::prnexport {

struct ProgramState;

// How reading the list ended: kOk when every position was read; otherwise
// the status of the read that failed and its name as messages give it
// ("GET GREATER", "GET NEXT").
struct SymbolListReading {
  recordmanager::Status status = recordmanager::kOk;
  const char* failedRead = "";
};

// Empties state.symbolList, puts "**ALL**" in entry 1 and appends the
// 7-character symbol of every stock and bond position of PORT.DAT in key 1
// order: Get Greater or Equal with "B", then Get Next, until end of file
// or the first position of kind "Z". Every listed position is kept,
// beyond the 72 the grid can show. A first read that finds nothing
// (status 4 or 9) leaves the list with "**ALL**" alone; any other failing
// status ends the reading and is returned, and the list then holds what
// was read before it, which is not the portfolio.
SymbolListReading readSymbolList(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_SYMBOL_LIST_H_
