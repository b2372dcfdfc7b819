#ifndef PF_PRNEXPORT_SYMBOL_LIST_H_
#define PF_PRNEXPORT_SYMBOL_LIST_H_

namespace pf::prnexport {

struct ProgramState;

// Empties state.symbolList, puts "**ALL**" in entry 1 and appends the
// 7-character symbol of every stock and bond position of PORT.DAT in key 1
// order: Get Greater or Equal with "B", then Get Next, until end of file
// (or any other failing status) or the first position of kind "Z". Every listed position is kept,
// beyond the 72 the grid can show. Returns false when there is none.
bool readSymbolList(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_SYMBOL_LIST_H_
