#include "prnexport/symbol_list.h"

#include "prnexport/program_state.h"

namespace pf::prnexport {

namespace {

// Whether the last read brought a stock or bond position.
bool listed(const ProgramState& state) {
  return state.args.status == recordmanager::kOk && state.position.kind() != 'Z';
}

}  // namespace

bool readSymbolList(ProgramState& state) {
  state.symbolList.assign(1, kAllSymbols);
  state.args.operation = recordmanager::kGetGreaterOrEqual;
  state.args.keyBuffer.assign(1, 'B');
  state.args.keyNumber = 1;
  positionsCall(state);
  while (listed(state)) {
    state.symbolList.emplace_back(state.position.symbol());
    state.args.operation = recordmanager::kGetNext;
    positionsCall(state);
  }
  state.symbolCount = static_cast<ListIndex>(state.symbolList.size());
  return state.symbolCount > 1;
}

}  // namespace pf::prnexport
