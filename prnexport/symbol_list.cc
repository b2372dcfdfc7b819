#include "prnexport/symbol_list.h"

#include "prnexport/program_state.h"

namespace pf::prnexport {

namespace {

// Whether a read with `status` brought a stock or bond position.
bool listed(const ProgramState& state, recordmanager::Status status) {
  return status == recordmanager::kOk && state.positions.record().kind() != 'Z';
}

}  // namespace

bool readSymbolList(ProgramState& state) {
  state.symbolList.assign(1, kAllSymbols);
  auto status = state.positions.getGreaterOrEqual(1, "B");
  while (listed(state, status)) {
    state.symbolList.emplace_back(state.positions.record().symbol());
    status = state.positions.getNext();
  }
  return state.symbolCount() > 1;
}

}  // namespace pf::prnexport
