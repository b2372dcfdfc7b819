/*
 * Fills the symbol list from the positions file with one keyed read and then sequential reads. A
 * failing read is returned by status and name so the caller can report it.
 */
#include "prnexport/symbol_list.h"

#include "prnexport/program_state.h"
#include "prnexport/read_failure.h"

namespace pf::prnexport {

namespace {

// Whether the last read brought a position that ends the list.
bool endOfStocksAndBonds(const ProgramState& state) {
  return state.positions.record().kind() == 'Z';
}

}  // namespace

SymbolListReading readSymbolList(ProgramState& state) {
  state.symbolList.assign(1, kAllSymbols);
  auto status = state.positions.getGreaterOrEqual(1, "B");
  if (nothingFound(status)) return {};
  if (status != recordmanager::kOk) return {status, "GET GREATER"};
  // The kind is checked before each append, so a kind-Z record is never listed; if the first
  // record found is kind Z, nothing is.
  while (!endOfStocksAndBonds(state)) {
    state.symbolList.emplace_back(state.positions.record().symbol());
    status = state.positions.getNext();
    if (status == recordmanager::kEndOfFile) break;
    if (status != recordmanager::kOk) return {status, "GET NEXT"};
  }
  return {};
}

}  // namespace pf::prnexport
