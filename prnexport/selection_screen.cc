#include "prnexport/selection_screen.h"

#include <string>

#include "platform/pc_keys.h"
#include "prnexport/program_end.h"
#include "prnexport/program_state.h"
#include "prnexport/read_failure.h"
#include "prnexport/selection_grid.h"
#include "prnexport/symbol_list.h"

namespace pf::prnexport {

namespace {

namespace scan = platform::scan;

[[noreturn]] void noPositions(ProgramState& state) {
  state.console.showMessage(12, 0, 5,
                            "No STOCK/BOND positions in portfolio.                         ", true);
  exitPath(state);
}

std::string waitForKey(ProgramState& state) {
  return state.console.waitKey(console::KeyCursor::kHideAfter);
}

// The page `step` pages on: the hint row's old text blanked, then the page.
void changePage(ProgramState& state, SelectionGrid& grid, int step) {
  state.console.setTextColor(std::nullopt, 15);
  state.console.moveCursor(20, 55, false);
  state.console.writeText(std::string(17, ' '), true);
  grid.turnPage(step);
  paintPage(state, grid);
}

// Acts on a key's last character, compared with the scan codes of the
// arrow and page keys (so that a capital K is Left); returns whether the
// page changed. Refused keys beep; other keys change nothing.
bool actOn(ProgramState& state, SelectionGrid& grid, char key) {
  const ListIndex index = grid.selectedIndex();
  bool refused = false;
  switch (key) {
    case scan::kLeft:
      refused = grid.cursorColumn() == SelectionGrid::kLeftColumn;
      if (!refused) grid.move(-4);
      break;
    case scan::kRight:
      refused =
          index + 4 > state.symbolCount() || grid.cursorColumn() == SelectionGrid::kRightColumn;
      if (!refused) grid.move(4);
      break;
    case scan::kUp:
      refused = grid.cursorRow() == SelectionGrid::kTopRow;
      if (!refused) grid.move(-1);
      break;
    case scan::kDown:
      refused = index + 1 > state.symbolCount() || grid.cursorRow() == SelectionGrid::kBottomRow;
      if (!refused) grid.move(1);
      break;
    case scan::kPgDn:
      refused =
          grid.pageNumber() == SelectionGrid::kLastPage || grid.pageLast() >= state.symbolCount();
      if (!refused) changePage(state, grid, 1);
      break;
    case scan::kPgUp:
      refused = grid.pageNumber() == 1;
      if (!refused) changePage(state, grid, -1);
      break;
    default:
      break;
  }
  if (refused) state.console.alertBeep(console::kMessageFrequency);
  return !refused && (key == scan::kPgDn || key == scan::kPgUp);
}

// The key loop; returns on Enter.
void runGrid(ProgramState& state, SelectionGrid& grid) {
  for (;;) {
    const std::string key = waitForKey(state);
    if (state.holdMessageLine) {
      // The export's last words have been seen; the line goes now.
      state.holdMessageLine = false;
      clearMessageRow(state);
    }
    writeSelectedEntry(state, grid, false);
    if (key.front() == platform::kEnter) return;
    if (key.front() == platform::kEscape) exitPath(state);
    if (!actOn(state, grid, key.back())) writeSelectedEntry(state, grid, true);
  }
}

// Shows the screen image; when the export's last words are to be kept,
// row 25 as it was is put back over the image's row 25.
void showSelectionScreen(ProgramState& state) {
  if (!state.holdMessageLine) {
    state.console.showScreen(state.screenFile);
    return;
  }
  const console::MessageLineCells kept = state.console.messageLine();
  state.console.showScreen(state.screenFile);
  state.console.putMessageLine(kept);
}

}  // namespace

void selectSymbol(ProgramState& state) {
  state.symbolList.assign(1, kAllSymbols);
  showSelectionScreen(state);
  const SymbolListReading reading = readSymbolList(state);
  if (reading.status != recordmanager::kOk) {
    // What was read is not the portfolio: it is not offered as one.
    reportReadFailure(state, reading.failedRead, kPositionsFile, reading.status);
    exitPath(state);
  }
  if (state.symbolCount() == 1) noPositions(state);
  state.selectedIndex = 1;
  SelectionGrid grid(state.selectedIndex);
  paintPage(state, grid);
  runGrid(state, grid);
}

}  // namespace pf::prnexport
